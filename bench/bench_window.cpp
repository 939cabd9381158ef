// SPDX-License-Identifier: GPL-2.0-or-later
// The window with stand-in services for timing its Generate command.
#include "bench_window.h"

#include <QApplication>
#include <QPushButton>

#include "airport_data/airport_pick.h"
#include "main_window/display_box.h"
#include "main_window/main_window.h"
#include "main_window/window_services.h"

namespace quorvel::bench {

// Answers every copy question with No, then Yes, in turn; errors are counted.
class AlternatingDialogs final : public Dialogs {
 public:
  Answer Confirm(const QString&, const QString&, DialogIcon) override {
    m_yes = !m_yes;
    return m_yes ? Answer::Yes : Answer::No;
  }
  void Notify(const QString&, const QString&) override {}
  void ShowError(const QString&, const QString&) override { ++errors; }

  long errors = 0;

 private:
  bool m_yes = true;
};

class MemoryClipboard final : public Clipboard {
 public:
  void Clear() override { m_text.clear(); }
  void SetText(const QString& text) override { m_text = text; }

 private:
  QString m_text;
};

class NoBrowser final : public UrlOpener {
 public:
  void Open(const QUrl&) override {}
};

void StartOffscreenApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  (void)app;
}

BenchWindow::BenchWindow(const std::filesystem::path& dataFile)
    : m_dialogs(std::make_unique<AlternatingDialogs>()),
      m_clipboard(std::make_unique<MemoryClipboard>()),
      m_browser(std::make_unique<NoBrowser>()) {
  WindowServices services;
  services.dialogs = m_dialogs.get();
  services.clipboard = m_clipboard.get();
  services.urlOpener = m_browser.get();
  services.makeRandom = []() -> std::unique_ptr<RandomSource> {
    return std::make_unique<ClockSeededRandom>(42);
  };
  services.dataFile = dataFile;
  m_window = std::make_unique<MainWindow>(std::move(services));
  m_window->show();
  QApplication::processEvents();
  m_generate = m_window->findChild<QPushButton*>(QStringLiteral("cmd_Generate"));
  m_runways = m_window->findChild<DisplayBox*>(QStringLiteral("pct_Run"));
  m_parking = m_window->findChild<DisplayBox*>(QStringLiteral("pct_Gat"));
}

BenchWindow::~BenchWindow() = default;

long BenchWindow::ClickGenerate() {
  m_generate->click();
  m_window->repaint();
  return static_cast<long>(m_runways->keptTexts().size() + m_parking->keptTexts().size());
}

long BenchWindow::errors() const {
  return m_dialogs->errors;
}

}  // namespace quorvel::bench
