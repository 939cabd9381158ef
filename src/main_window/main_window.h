// SPDX-License-Identifier: GPL-2.0-or-later
// Form1, the program's one window: its controls, start-up and the commands its clicks start.
#pragma once

#include <QWidget>
#include <memory>

#include "main_window/window_services.h"

namespace quorvel {

class AirportDataFile;
struct AirportPick;
class DisplayBox;
class PickedHeader;

// A frameless window of 792 x 733 logical pixels. Every control carries its object name
// (pct_ICA, cmd_Generate, Label10, Avsim, ...), so that tests and tools can find it.
// A failure inside a command stops that command and is reported in one error box; the window
// stays usable and keeps what was printed until the next Generate clears it.
// A close request from outside (the window manager's close, Alt+F4, a taskbar) runs the Finish
// command: the window closes only when the user answers Yes to quitting.
class MainWindow : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(MainWindow)

 public:
  explicit MainWindow(WindowServices services, QWidget* parent = nullptr);
  ~MainWindow() override;

  // While the desktop session ends (logout, shutdown), a close request closes the window at
  // once: no questions, the clipboard left alone, the program ended. Switched off again when
  // the session goes on after all.
  void SetSessionEnding(bool ending) { m_sessionEnding = ending; }
  bool isSessionEnding() const { return m_sessionEnding; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Start-up when the window is first shown: seeds the random source, centres the window.
  void Load();
  RandomSource& Random();

  void GenerateClick();
  void ExitClick();
  // The Finish command's two questions and notices; true when the user chose to quit.
  bool AskToFinish();
  // Closes the window and ends the run.
  void EndProgram();
  void ContactClick();
  void LinkClick(const char* address);

  // The three steps of Generate.
  void ClearDisplay();
  AirportPick PickAirport(const AirportDataFile& file);
  void ListFacilities(const AirportDataFile& file, const AirportPick& pick);
  // The parts of PickAirport once the airport is picked.
  void KeepFacilityTables();
  void ShowHeader(const PickedHeader& header);
  void ShowElevation(const PickedHeader& header);

  bool Confirm(const QString& title, const QString& prompt, DialogIcon icon);
  void CopyToClipboard(const QString& text);
  void ReportFailure(const QString& context, const QString& reason);

  WindowServices m_services;
  std::unique_ptr<RandomSource> m_random;
  bool m_loaded = false;
  bool m_finishing = false;  // the Finish questions are open
  bool m_quitting = false;   // the run is ending: the window's close is not to be questioned
  bool m_sessionEnding = false;

  DisplayBox* m_parkingBox = nullptr;            // pct_Gat
  DisplayBox* m_airspaceClassBox = nullptr;      // pct_Cla
  DisplayBox* m_approachFrequencyBox = nullptr;  // pct_Fre
  DisplayBox* m_longitudeBox = nullptr;          // pct_Lon
  DisplayBox* m_latitudeBox = nullptr;           // pct_Lat
  DisplayBox* m_elevationMetresBox = nullptr;    // pct_AltM
  DisplayBox* m_elevationFeetBox = nullptr;      // pct_AltF
  DisplayBox* m_countryBox = nullptr;            // pct_Cou
  DisplayBox* m_icaoBox = nullptr;               // pct_ICA
  DisplayBox* m_runwayBox = nullptr;             // pct_Run
};

}  // namespace quorvel
