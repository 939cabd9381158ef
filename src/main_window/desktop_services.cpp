// SPDX-License-Identifier: GPL-2.0-or-later
// Qt implementations of the window's services.
#include "main_window/desktop_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QtGlobal>

#include "airport_data/airport_pick.h"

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

// The application's style in every respect but one: dialog buttons in the Windows order, which
// puts Yes before No. GNOME, macOS and Android orders put No first.
class YesFirstStyle final : public QProxyStyle {
 public:
  YesFirstStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonLayout) {
      return QDialogButtonBox::WinLayout;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// A box whose texts are never read as markup: a data file's "<b>X</b>" is shown as written,
// and runs of blanks stay as they are.
void MakePlain(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  // A native box would bring back the platform's button order.
  box.setOption(QMessageBox::Option::DontUseNativeDialog, true);
#endif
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

std::filesystem::path DataFileBesideProgram() {
  const QString folder = QCoreApplication::applicationDirPath();
#ifdef Q_OS_WIN
  // The wide name: the ANSI code page cannot hold every folder name ("Zürich 東京").
  return std::filesystem::path(QDir::toNativeSeparators(folder).toStdWString()) /
         L"fs10 Airports.txt";
#else
  return std::filesystem::path(QFile::encodeName(folder).toStdString()) / "fs10 Airports.txt";
#endif
}

}  // namespace quorvel
