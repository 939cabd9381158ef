// SPDX-License-Identifier: GPL-2.0-or-later
// Starts random-quorvel-airports: the airports window with the system's dialogs, the simulators
// of this computer, its remembered choice, writing the data file of the program beside it.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QSettings>
#include <QStandardPaths>

#include "airports_window/airports_window.h"
#include "airports_window/desktop_dialogs.h"
#include "import/find_simulators/find_simulators.h"

int main(int argc, char* argv[]) {
  QCoreApplication::setOrganizationName(QStringLiteral("random-quorvel"));
  QCoreApplication::setApplicationName(QStringLiteral("random-quorvel-airports"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Random Quorvel V2 airports"));
  QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID ".Airports"));
  QApplication app(argc, argv);
#ifndef Q_OS_WIN
  QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(QUORVEL_APP_ID)));
#else
  // Where the system's own face for dialogs is missing (Wine without Windows' fonts), Qt falls
  // back to a face in which it draws no text inside line edits: a sans face the system has takes
  // its place. Windows itself has Segoe UI, and nothing changes there.
  if (!QFontInfo(QApplication::font()).exactMatch()) {
    const QStringList families = QFontDatabase::families();
    for (const char* family : {"Segoe UI", "Tahoma", "Arial", "Liberation Sans", "DejaVu Sans"}) {
      if (families.contains(QLatin1String(family))) {
        QFont font = QApplication::font();
        font.setFamily(QLatin1String(family));
        QApplication::setFont(font);
        break;
      }
    }
  }
#endif

  quorvel::airports::DesktopDialogs dialogs;
  QSettings settings;
  const std::filesystem::path folder = quorvel::airports::ProgramFolder();

  quorvel::airports::AirportsServices services;
  services.dialogs = &dialogs;
  services.settings = &settings;
  services.findSimulators = [] {
    return quorvel::import::FindSimulators(quorvel::import::SimulatorSearch::FromEnvironment());
  };
  services.dataFile = quorvel::airports::DataFileOfProgramIn(folder);
  services.importTool =
      quorvel::airports::ImportToolFor(folder, std::filesystem::path(QUORVEL_IMPORT_TOOL));
#ifndef Q_OS_WIN
  const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
  services.pkexec = pkexec.toStdString();
#endif

  quorvel::airports::AirportsWindow window(std::move(services));
  window.show();
  return QApplication::exec();
}
