// SPDX-License-Identifier: GPL-2.0-or-later
// The set-up both window programs make around their QApplication: names, version, desktop entry,
// icon, and a face for dialogs where the system's own is missing.
#pragma once

#include <QString>

namespace quorvel {

struct ApplicationNames {
  QString name = {};          // the application name (where its settings are kept)
  QString displayName = {};   // shown after window titles; empty: none
  QString organization = {};  // the settings' folder; empty: none
  QString entrySuffix = {};   // after the application id in the desktop entry's name (".Airports")
};

// Names the application, with the project's version and the desktop entry that desktops match
// its windows with (their icon in task bars and docks). Called before the QApplication is made.
void DescribeApplication(const ApplicationNames& names);

// The project's icon from the desktop's theme. On Windows the windows take the executable's own
// icon (the resource IDI_ICON1) and nothing is done. Called once the QApplication is made.
void UseProjectIcon();

// Where the system's own face for dialogs is missing (Wine without Windows' fonts), Qt falls back
// to a face in which it draws no text inside line edits: a sans face the system has takes its
// place. Windows itself has Segoe UI, and nothing changes there, nor anywhere but on Windows.
void UseAvailableDialogFace();

}  // namespace quorvel
