// SPDX-License-Identifier: GPL-2.0-or-later
// The window with stand-in services for timing its Generate command: the copy question answered
// No and Yes in turn, the clipboard in memory, no browser.
#pragma once

#include <filesystem>
#include <memory>

class QPushButton;

namespace quorvel {
class DisplayBox;
class MainWindow;
}  // namespace quorvel

namespace quorvel::bench {

class AlternatingDialogs;
class MemoryClipboard;
class NoBrowser;

// One QApplication for the process, off screen: a benchmark has no display of its own.
void StartOffscreenApplication();

class BenchWindow {
 public:
  // Shows the window on `dataFile`; StartOffscreenApplication() must have run.
  explicit BenchWindow(const std::filesystem::path& dataFile);
  ~BenchWindow();
  BenchWindow(const BenchWindow&) = delete;
  BenchWindow& operator=(const BenchWindow&) = delete;

  // Clicks Generate New and paints every box, as the user sees them once the copy question
  // opens; returns the number of texts printed into the runway and parking tables.
  long ClickGenerate();
  // Error boxes shown so far: a Generate that failed.
  long errors() const;

 private:
  std::unique_ptr<AlternatingDialogs> m_dialogs;
  std::unique_ptr<MemoryClipboard> m_clipboard;
  std::unique_ptr<NoBrowser> m_browser;
  std::unique_ptr<MainWindow> m_window;
  QPushButton* m_generate = nullptr;
  const DisplayBox* m_runways = nullptr;
  const DisplayBox* m_parking = nullptr;
};

}  // namespace quorvel::bench
