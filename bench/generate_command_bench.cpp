// SPDX-License-Identifier: GPL-2.0-or-later
// The window's whole Generate command on the benchmark file: clear, pick, print, scan, paint.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPushButton>

#include <memory>

#include "airport_data/airport_pick.h"
#include "bench_file.h"
#include "main_window/display_box.h"
#include "main_window/main_window.h"
#include "main_window/window_services.h"

namespace {

// One QApplication for the process, off screen: the benchmark has no display of its own.
QApplication& Application() {
  static int argc = 1;
  static char name[] = "airport_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// Answers every copy question with No, then Yes, in turn; notices and errors are counted.
class AlternatingDialogs final : public quorvel::Dialogs {
 public:
  quorvel::Answer Confirm(const QString&, const QString&, quorvel::DialogIcon) override {
    m_yes = !m_yes;
    return m_yes ? quorvel::Answer::Yes : quorvel::Answer::No;
  }
  void Notify(const QString&, const QString&) override { ++notices; }
  void ShowError(const QString&, const QString&) override { ++errors; }

  long notices = 0;
  long errors = 0;

 private:
  bool m_yes = true;
};

class MemoryClipboard final : public quorvel::Clipboard {
 public:
  void Clear() override { text.clear(); }
  void SetText(const QString& newText) override { text = newText; }
  QString text;
};

class NoBrowser final : public quorvel::UrlOpener {
 public:
  void Open(const QUrl&) override {}
};

void BM_GenerateCommand(benchmark::State& state) {
  Application();
  AlternatingDialogs dialogs;
  MemoryClipboard clipboard;
  NoBrowser browser;
  quorvel::WindowServices services;
  services.dialogs = &dialogs;
  services.clipboard = &clipboard;
  services.urlOpener = &browser;
  services.makeRandom = []() -> std::unique_ptr<quorvel::RandomSource> {
    return std::make_unique<quorvel::ClockSeededRandom>(42);
  };
  services.dataFile = quorvel::bench::BenchFile();
  quorvel::MainWindow window(std::move(services));
  window.show();
  QApplication::processEvents();
  auto* generate = window.findChild<QPushButton*>(QStringLiteral("cmd_Generate"));
  const auto* runways = window.findChild<quorvel::DisplayBox*>(QStringLiteral("pct_Run"));
  const auto* parking = window.findChild<quorvel::DisplayBox*>(QStringLiteral("pct_Gat"));

  long rows = 0;
  for (auto _ : state) {
    generate->click();
    // What the user would see once the copy question opens: every box painted.
    window.repaint();
    rows += runways->keptTexts().size() + parking->keptTexts().size();
  }
  if (dialogs.errors > 0) {
    state.SkipWithError("a Generate failed");
  }
  state.counters["printed_texts_per_click"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateCommand)->Unit(benchmark::kMillisecond);

}  // namespace
