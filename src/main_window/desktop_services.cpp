// SPDX-License-Identifier: GPL-2.0-or-later
// The window's services on the real desktop: Qt message boxes, the clipboard, the browser, and
// a random source seeded from the clock.
#include "main_window/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QtGlobal>

#include "airport_data/airport_pick.h"
#include "window_common/message_boxes.h"

#ifdef Q_OS_WIN
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#endif

namespace quorvel {

namespace {

QMessageBox::Icon ToMessageBoxIcon(DialogIcon icon) {
  switch (icon) {
    case DialogIcon::Question:
      return QMessageBox::Question;
    case DialogIcon::Stop:
      return QMessageBox::Critical;
    case DialogIcon::Exclamation:
      return QMessageBox::Warning;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageBoxDialogs::MessageBoxDialogs(QWidget* owner) : m_owner(owner) {}

int MessageBoxDialogs::Show(QMessageBox& box) {
  m_open = &box;
  const int result = box.exec();
  m_open = nullptr;
  return result;
}

Answer MessageBoxDialogs::Confirm(const QString& title, const QString& prompt, DialogIcon icon) {
  if (m_sessionEnding) {
    return Answer::No;
  }
  // Declared before the box, so that it outlives the buttons that use it.
  YesFirstStyle buttonOrder;
  QMessageBox box(ToMessageBoxIcon(icon), title, prompt, QMessageBox::Yes | QMessageBox::No,
                  m_owner);
  MakePlain(box);
  if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
    buttons->setStyle(&buttonOrder);
  }
  box.setDefaultButton(QMessageBox::Yes);
  // Closing the box with Escape is a No.
  box.setEscapeButton(QMessageBox::No);
  const int answer = Show(box);
  return answer == QMessageBox::Yes && !m_sessionEnding ? Answer::Yes : Answer::No;
}

void MessageBoxDialogs::Notify(const QString& title, const QString& prompt) {
  if (m_sessionEnding) {
    return;
  }
  QMessageBox box(QMessageBox::Information, title, prompt, QMessageBox::Ok, m_owner);
  MakePlain(box);
  box.setDefaultButton(QMessageBox::Ok);
  Show(box);
}

void MessageBoxDialogs::ShowError(const QString& title, const QString& message) {
  if (m_sessionEnding) {
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, m_owner);
  MakePlain(box);
  box.setDefaultButton(QMessageBox::Ok);
  Show(box);
}

void MessageBoxDialogs::SetSessionEnding(bool ending) {
  m_sessionEnding = ending;
  if (ending && m_open) {
    m_open->done(QMessageBox::No);
  }
}

void SystemClipboard::Clear() {
  QGuiApplication::clipboard()->clear();
}

void SystemClipboard::SetText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

DesktopUrlOpener::DesktopUrlOpener(QWidget* owner) : m_owner(owner) {}

void DesktopUrlOpener::Open(const QUrl& url) {
#ifdef Q_OS_WIN
  // The shell's default action for the address, owned by the window; the addresses are ASCII.
  // What the shell answers is not looked at: nothing is shown either way.
  const QByteArray address = url.toEncoded();
  const HWND owner = m_owner ? reinterpret_cast<HWND>(m_owner->window()->winId()) : nullptr;
  ShellExecuteA(owner, nullptr, address.constData(), nullptr, nullptr, SW_SHOWNORMAL);
#else
  QDesktopServices::openUrl(url);
#endif
}

RandomFactory ClockSeededRandomFactory() {
  return []() -> std::unique_ptr<RandomSource> { return std::make_unique<ClockSeededRandom>(); };
}

}  // namespace quorvel
