// SPDX-License-Identifier: GPL-2.0-or-later
// The real services of the program: Qt message boxes, the system clipboard, the browser.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "main_window/window_services.h"

namespace quorvel {

// QMessageBox based; the boxes are modal and centred over the owner window when there is one.
// Every text is shown as plain text, never as markup, since titles and prompts carry text from
// the data file. Yes stands first (leftmost, rightmost in right-to-left languages) and is the
// default whatever button order the desktop's style prefers.
class MessageBoxDialogs final : public Dialogs {
 public:
  explicit MessageBoxDialogs(QWidget* owner = nullptr);
  void setOwner(QWidget* owner) { m_owner = owner; }

  Answer Confirm(const QString& title, const QString& prompt, DialogIcon icon) override;
  void Notify(const QString& title, const QString& prompt) override;
  void ShowError(const QString& title, const QString& message) override;

  // While the desktop session ends no box may hold it up: the open box closes as if answered
  // No, and until this is switched off again every question is answered No and every notice
  // skipped, without showing anything.
  void SetSessionEnding(bool ending);
  bool isSessionEnding() const { return m_sessionEnding; }

 private:
  int Show(QMessageBox& box);

  QPointer<QWidget> m_owner;
  QPointer<QMessageBox> m_open;
  bool m_sessionEnding = false;
};

// The application's QClipboard.
class SystemClipboard final : public Clipboard {
 public:
  void Clear() override;
  void SetText(const QString& text) override;
};

// The user's default browser: on Windows the shell's default action for the address
// (ShellExecuteA, with the owner window's handle), elsewhere QDesktopServices::openUrl.
class DesktopUrlOpener final : public UrlOpener {
 public:
  explicit DesktopUrlOpener(QWidget* owner = nullptr);
  void setOwner(QWidget* owner) { m_owner = owner; }
  void Open(const QUrl& url) override;

 private:
  QPointer<QWidget> m_owner;
};

// The program's random source, seeded from the clock when the factory is called.
RandomFactory ClockSeededRandomFactory();

}  // namespace quorvel
