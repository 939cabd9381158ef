// SPDX-License-Identifier: GPL-2.0-or-later
// Starts random-quorvel-airports: the airports window with the system's dialogs, the simulators
// of this computer, its remembered choice, writing the data file of the program beside it.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>

#include "airports_window/airports_window.h"
#include "airports_window/desktop_dialogs.h"
#include "import/find_simulators/find_simulators.h"
#include "window_common/application.h"
#include "window_common/program_files.h"
#include "window_common/shown_text.h"

int main(int argc, char* argv[]) {
  quorvel::DescribeApplication({.name = QStringLiteral("random-quorvel-airports"),
                                .displayName = QStringLiteral("Random Quorvel V2 airports"),
                                .organization = QStringLiteral("random-quorvel"),
                                .entrySuffix = QStringLiteral(".Airports")});
  QApplication app(argc, argv);
  quorvel::UseProjectIcon();
  quorvel::UseAvailableDialogFace();

  quorvel::airports::DesktopDialogs dialogs;
  QSettings settings;
  const std::filesystem::path folder = quorvel::ProgramFolder();

  quorvel::airports::AirportsServices services;
  services.dialogs = &dialogs;
  services.settings = &settings;
  services.findSimulators = [] {
    return quorvel::importer::FindSimulators(quorvel::importer::SimulatorSearch::FromEnvironment());
  };
  services.dataFile = quorvel::DataFileOfProgramIn(folder);
  services.importTool =
      quorvel::airports::ImportToolFor(folder, std::filesystem::path(QUORVEL_IMPORT_TOOL));
#ifndef Q_OS_WIN
  const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
  services.pkexec = quorvel::PathFromQString(pkexec);
#endif

  quorvel::airports::AirportsWindow window(std::move(services));
  window.show();
  return QApplication::exec();
}
