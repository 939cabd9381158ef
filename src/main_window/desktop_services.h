// SPDX-License-Identifier: GPL-2.0-or-later
// The real services of the program: Qt message boxes, the system clipboard, the browser.
#pragma once

#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "main_window/window_services.h"

namespace quorvel {

// QMessageBox based; the boxes are modal and centred over the owner window when there is one.
class MessageBoxDialogs final : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* owner = nullptr);
  void setOwner(QWidget* owner) { m_owner = owner; }

  Answer Confirm(const QString& title, const QString& prompt, DialogIcon icon) override;
  void Notify(const QString& title, const QString& prompt) override;
  void ShowError(const QString& title, const QString& message) override;

 private:
  QPointer<QWidget> m_owner;
};

// The application's QClipboard.
class SystemClipboard final : public Clipboard {
 public:
  void Clear() override;
  void SetText(const QString& text) override;
};

// QDesktopServices::openUrl: the user's default browser.
class DesktopUrlOpener final : public UrlOpener {
 public:
  void Open(const QUrl& url) override;
};

// The program's random source, seeded from the clock when the factory is called.
RandomFactory ClockSeededRandomFactory();

// "fs10 Airports.txt" in the folder of the running executable (symlinks resolved).
std::filesystem::path DataFileBesideProgram();

}  // namespace quorvel
