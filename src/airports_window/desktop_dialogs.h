// SPDX-License-Identifier: GPL-2.0-or-later
// The airports window's dialogs on the desktop: the system's file dialogs and Qt's message boxes.
#pragma once

#include "airports_window/airports_services.h"

namespace quorvel::airports {

class DesktopDialogs : public AirportsDialogs {
 public:
  std::optional<std::filesystem::path> ChooseSource(QWidget* parent,
                                                    const importer::SourceKind& kind) override;
  std::optional<std::filesystem::path> ChooseExcludeList(QWidget* parent) override;
  std::optional<std::filesystem::path> ChooseSaveFile(QWidget* parent) override;
  void ShowError(QWidget* parent, const QString& title, const QString& message) override;
  void ShowText(QWidget* parent, const QString& title, const QString& intro,
                const QString& text) override;
};

// random-quorvel-import: beside this program, else where the package installs it.
std::filesystem::path ImportToolFor(const std::filesystem::path& programFolder,
                                    const std::filesystem::path& installed);

}  // namespace quorvel::airports
