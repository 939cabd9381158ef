// SPDX-License-Identifier: GPL-2.0-or-later
// The window's whole Generate command on the benchmark file: clear, pick, print, scan, paint.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "airport_data/airport_pick.h"
#include "bench_file.h"
#include "bench_folder.h"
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

// Clicks Generate New on a window reading `dataFile` once per iteration.
void RunGenerateCommand(benchmark::State& state, const std::filesystem::path& dataFile) {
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
  services.dataFile = dataFile;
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
void BM_GenerateCommand(benchmark::State& state) {
  RunGenerateCommand(state, quorvel::bench::BenchFile());
}
BENCHMARK(BM_GenerateCommand)->Unit(benchmark::kMillisecond);

// One record whose shown field is short (0), its country of 20 MiB (1) or its runway surface of
// 20 MiB (2), or the short record in a file of the same size (3: 20 MiB of free-text lines of
// 1 KiB after the record). The boxes show the same few columns each time; what a click still
// pays for is reading a larger file, which (3) shows.
void BM_GenerateCommandLongField(benchmark::State& state) {
  static const quorvel::bench::BenchFolder folder("quorvel-long-field");
  const std::string filler(std::size_t{20} << 20, 'c');
  const std::string country = state.range(0) == 1 ? filler : "Bigland";
  const std::string surface = state.range(0) == 2 ? filler : "Grass";
  const auto path = folder.path() / ("long-field-" + std::to_string(state.range(0)) + ".txt");
  {
    std::ofstream out(path, std::ios::binary);
    out << "BIG2,N1,E2,100,C,1,x," << country << "\r\n{\r\nRUNWAY 01,1000,30," << surface
        << "\r\nPARKING G1,20,GATE\r\n}\r\n";
    if (state.range(0) == 3) {
      const std::string line(1022, 'n');
      for (std::size_t written = 0; written < filler.size(); written += line.size() + 2) {
        out << line << "\r\n";
      }
    }
  }
  RunGenerateCommand(state, path);
}
BENCHMARK(BM_GenerateCommandLongField)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
