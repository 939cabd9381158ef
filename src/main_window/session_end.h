// SPDX-License-Identifier: GPL-2.0-or-later
// The end of the desktop session (logout, shutdown) while the program runs: no question holds it
// up.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

namespace quorvel {

class MainWindow;
class MessageBoxDialogs;

// Follows the real end of the session: the request to quit that the platform sends the
// application when the session ends (on X11 the session manager's "die", which Qt delivers as a
// Quit event to the application). From then on an open message box closes as answered No, no
// further box is shown, and the close request that ends the session closes the window and ends
// the run with status 0, the clipboard left alone. A click or key press afterwards means the end
// was called off: the program then asks its questions again.
//
// On Windows the end is WM_ENDSESSION with "the session ends" set, which every top-level window
// is sent after WM_QUERYENDSESSION has been answered; the guard sees it before Qt does and then
// ends the event loop itself, so that the run ends also with a Qt built without session
// management. WM_QUERYENDSESSION alone changes nothing: another program may still call the end
// off.
//
// The session manager's request to save (QGuiApplication::commitDataRequest) is not such an end:
// on X11 it also comes for a plain save of the session, after which the session goes on, so it
// changes nothing here. The program has no data to save.
class SessionEndGuard final : public QObject, public QAbstractNativeEventFilter {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(SessionEndGuard)

 public:
  // Either may be null; the guard does not own them.
  explicit SessionEndGuard(MainWindow* window, MessageBoxDialogs* dialogs,
                           QObject* parent = nullptr);
  ~SessionEndGuard() override;

  // What the end of the session starts.
  void SessionEnding();
  bool isSessionEnding() const { return m_ending; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  void SetEnding(bool ending);

  QPointer<MainWindow> m_window;
  MessageBoxDialogs* m_dialogs = nullptr;
  bool m_ending = false;
};

}  // namespace quorvel
