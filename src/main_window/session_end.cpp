// SPDX-License-Identifier: GPL-2.0-or-later
// SessionEndGuard: quiet end of the run when the desktop session ends.
#include "main_window/session_end.h"

#include <QCoreApplication>
#include <QEvent>

#include "main_window/desktop_services.h"
#include "main_window/main_window.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace quorvel {

SessionEndGuard::SessionEndGuard(MainWindow* window, MessageBoxDialogs* dialogs, QObject* parent)
    : QObject(parent), m_window(window), m_dialogs(dialogs) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->installEventFilter(this);
    app->installNativeEventFilter(this);
  }
}

SessionEndGuard::~SessionEndGuard() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    app->removeEventFilter(this);
    app->removeNativeEventFilter(this);
  }
}

void SessionEndGuard::SessionEnding() {
  SetEnding(true);
}

void SessionEndGuard::SetEnding(bool ending) {
  if (ending == m_ending) {
    return;
  }
  m_ending = ending;
  if (m_window) {
    m_window->SetSessionEnding(ending);
  }
  if (m_dialogs != nullptr) {
    m_dialogs->SetSessionEnding(ending);
  }
}

bool SessionEndGuard::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Quit && watched == QCoreApplication::instance()) {
    // Seen before the application handles it by closing its windows, so that the window
    // closes without its questions.
    SetEnding(true);
  } else if (m_ending && event->spontaneous() &&
             (type == QEvent::MouseButtonPress || type == QEvent::KeyPress)) {
    // The user works with the program again: the session did not end after all.
    SetEnding(false);
  }
  return QObject::eventFilter(watched, event);
}

bool SessionEndGuard::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* result) {
  Q_UNUSED(result);
#ifdef Q_OS_WIN
  if (eventType == "windows_generic_MSG") {
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_ENDSESSION && msg->wParam != FALSE && !m_ending) {
      SetEnding(true);
      // Every event loop ends, an open box's too; the window then closes without questions.
      QCoreApplication::quit();
    }
  }
#else
  Q_UNUSED(eventType);
  Q_UNUSED(message);
#endif
  // Qt handles the message as well.
  return false;
}

}  // namespace quorvel
