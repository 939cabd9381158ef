// SPDX-License-Identifier: GPL-2.0-or-later
// Qt implementations of the window's services.
#include "main_window/desktop_services.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "airport_data/airport_pick.h"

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

void ShowOkBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace

MessageBoxDialogs::MessageBoxDialogs(QWidget* owner) : m_owner(owner) {}

Answer MessageBoxDialogs::Confirm(const QString& title, const QString& prompt, DialogIcon icon) {
  QMessageBox box(ToMessageBoxIcon(icon), title, prompt, QMessageBox::Yes | QMessageBox::No,
                  m_owner);
  box.setDefaultButton(QMessageBox::Yes);
  // Closing the box with Escape is a No.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void MessageBoxDialogs::Notify(const QString& title, const QString& prompt) {
  ShowOkBox(m_owner, QMessageBox::Information, title, prompt);
}

void MessageBoxDialogs::ShowError(const QString& title, const QString& message) {
  ShowOkBox(m_owner, QMessageBox::Critical, title, message);
}

void SystemClipboard::Clear() {
  QGuiApplication::clipboard()->clear();
}

void SystemClipboard::SetText(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

void DesktopUrlOpener::Open(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

RandomFactory ClockSeededRandomFactory() {
  return []() -> std::unique_ptr<RandomSource> { return std::make_unique<ClockSeededRandom>(); };
}

std::filesystem::path DataFileBesideProgram() {
  const QString folder = QCoreApplication::applicationDirPath();
  return std::filesystem::path(QFile::encodeName(folder).toStdString()) / "fs10 Airports.txt";
}

}  // namespace quorvel
