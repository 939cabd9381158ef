// SPDX-License-Identifier: GPL-2.0-or-later
// Closing the window from outside (window manager, Alt+F4, task bar) and the end of the session;
// the answers to the Finish questions it asks are tested with the Finish button's.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstddef>
#include <memory>

#include "main_window/desktop_services.h"
#include "main_window/session_end.h"
#include "window_test_support.h"

namespace quorvel::test {
namespace {

using namespace Qt::StringLiterals;

TEST(CloseRequestTest, AskedAgainAfterNoTheQuestionsComeAgain) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  ui.dialogs.answers = {Answer::No, Answer::No, Answer::No, Answer::Yes};
  EXPECT_FALSE(ui.RequestClose());
  EXPECT_TRUE(ui.RequestClose());
  EXPECT_EQ(ui.dialogs.calls, (QList<DialogCall>{kClearQuestion, kQuitQuestion, kClearQuestion,
                                                 kQuitQuestion, kThankYou}));
  EXPECT_EQ(ui.programEnds, 1);
}

TEST(CloseRequestTest, ARequestWhileTheFinishQuestionsAreOpenIsRefusedWithoutAskingTwice) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  ui.dialogs.answers = {Answer::No, Answer::No};
  int requests = 0;
  bool closedMeanwhile = true;
  ui.dialogs.onOpen = [&](const DialogCall& call) {
    if (call == kClearQuestion && requests++ == 0) {
      closedMeanwhile = ui.RequestClose();
    }
  };
  ui.ClickFinish();
  EXPECT_FALSE(closedMeanwhile);
  EXPECT_EQ(ui.dialogs.calls, (QList<DialogCall>{kClearQuestion, kQuitQuestion}));
  EXPECT_TRUE(ui.window->isVisible());
  EXPECT_EQ(ui.programEnds, 0);
}

// The end of the desktop session: what the session manager's request leads to.
TEST(SessionEndTest, TheClosingRequestClosesAtOnceWithoutQuestionsOrClipboard) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  SessionEndGuard guard(ui.window.get(), nullptr);
  guard.SessionEnding();
  EXPECT_TRUE(ui.RequestClose());
  EXPECT_TRUE(ui.dialogs.calls.isEmpty());
  EXPECT_TRUE(ui.clipboard.log.isEmpty());
  EXPECT_FALSE(ui.window->isVisible());
  EXPECT_EQ(ui.programEnds, 1);
}

TEST(SessionEndTest, AClickAfterACancelledLogoutBringsTheQuestionsBack) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  SessionEndGuard guard(ui.window.get(), nullptr);
  guard.SessionEnding();
  ui.ClickLabel("Label1");  // a label without a command: the user is back
  EXPECT_FALSE(guard.isSessionEnding());
  EXPECT_FALSE(ui.window->isSessionEnding());

  ui.dialogs.answers = {Answer::No, Answer::No};
  EXPECT_FALSE(ui.RequestClose());
  EXPECT_EQ(ui.dialogs.calls, (QList<DialogCall>{kClearQuestion, kQuitQuestion}));
  EXPECT_EQ(ui.programEnds, 0);
}

// The logout comes while the real Finish question is open: the box closes as answered No, the
// quit question is not shown, and the closing request that follows ends the run.
TEST(SessionEndTest, AnOpenQuestionBoxDoesNotHoldUpTheLogout) {
  MessageBoxDialogs dialogs;
  RecordingClipboard clipboard;
  RecordingBrowser browser;
  int ends = 0;
  WindowServices services;
  services.dialogs = &dialogs;
  services.clipboard = &clipboard;
  services.urlOpener = &browser;
  services.makeRandom = []() -> std::unique_ptr<RandomSource> {
    return std::make_unique<ClockSeededRandom>();
  };
  services.dataFile = Fixture("two_airports.txt");
  services.endProgram = [&ends] { ++ends; };
  MainWindow window(std::move(services));
  dialogs.setOwner(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SessionEndGuard guard(&window, &dialogs);

  QStringList boxesSeen;
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      boxesSeen.append(box->windowTitle());
      if (boxesSeen.size() == 1) {
        guard.SessionEnding();
      } else {
        // Never reached when the logout is handled; keeps a failing run from hanging.
        QTest::keyClick(box, Qt::Key_Escape);
      }
    }
  });
  watcher.start();
  QTest::mouseClick(window.findChild<QWidget*>(u"cmd_Exit"_s), Qt::LeftButton);
  watcher.stop();

  EXPECT_EQ(boxesSeen, QStringList{u"Confirm clear clipboard!"_s});
  EXPECT_TRUE(clipboard.log.isEmpty());
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(window.windowHandle()->close());
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(clipboard.log.isEmpty());
}

// What the session manager's request to save the session leads to, when no logout follows it:
// nothing. X11 session managers send it for a plain save as well.
void SaveSession() {
  // Qt makes a session manager only for a real session; the program's handlers never look at it.
  alignas(QSessionManager) std::byte manager[sizeof(QSessionManager)]{};
  emit qGuiApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(manager));
}

// A plain save while the real Finish question is open: the user still answers it, the quit
// question still comes, and a close request afterwards still asks.
TEST(SessionEndTest, APlainSessionSaveLeavesTheQuestionsToTheUser) {
  MessageBoxDialogs dialogs;
  RecordingClipboard clipboard;
  RecordingBrowser browser;
  int ends = 0;
  WindowServices services;
  services.dialogs = &dialogs;
  services.clipboard = &clipboard;
  services.urlOpener = &browser;
  services.makeRandom = []() -> std::unique_ptr<RandomSource> {
    return std::make_unique<ClockSeededRandom>();
  };
  services.dataFile = Fixture("two_airports.txt");
  services.endProgram = [&ends] { ++ends; };
  MainWindow window(std::move(services));
  dialogs.setOwner(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SessionEndGuard guard(&window, &dialogs);

  // Each box is answered No with Escape; the session is saved while the first is open.
  QStringList boxesSeen;
  QPointer<QMessageBox> last;
  QTimer watcher;
  watcher.setInterval(20);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || box == last) {
      return;
    }
    last = box;
    boxesSeen.append(box->windowTitle());
    if (boxesSeen.size() == 1) {
      SaveSession();
    }
    QTimer::singleShot(50, box, [box] { QTest::keyClick(box, Qt::Key_Escape); });
  });
  watcher.start();
  QTest::mouseClick(window.findChild<QWidget*>(u"cmd_Exit"_s), Qt::LeftButton);
  EXPECT_EQ(boxesSeen, (QStringList{u"Confirm clear clipboard!"_s, u"Confirm"_s}));
  EXPECT_FALSE(guard.isSessionEnding());
  EXPECT_FALSE(window.windowHandle()->close());
  watcher.stop();

  EXPECT_EQ(boxesSeen, (QStringList{u"Confirm clear clipboard!"_s, u"Confirm"_s,
                                    u"Confirm clear clipboard!"_s, u"Confirm"_s}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(clipboard.log.isEmpty());
  EXPECT_EQ(ends, 0);
}

// Lets the application see no request to quit, after the filters installed later have seen it:
// a test must not end the test program's event loops.
class QuitStopper final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    return event->type() == QEvent::Quit || QObject::eventFilter(watched, event);
  }
};

// The real end of the session: the platform asks the application to quit (on X11 when the
// session manager says "die"), and the close request that follows closes without questions.
TEST(SessionEndTest, TheRequestToQuitClosesWithoutQuestions) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  QuitStopper stopper;
  qApp->installEventFilter(&stopper);
  SessionEndGuard guard(ui.window.get(), nullptr);
  SaveSession();
  EXPECT_FALSE(guard.isSessionEnding());
  QEvent quit(QEvent::Quit);
  QCoreApplication::sendEvent(qApp, &quit);
  EXPECT_TRUE(guard.isSessionEnding());
  EXPECT_TRUE(ui.window->isSessionEnding());
  EXPECT_TRUE(ui.RequestClose());
  EXPECT_TRUE(ui.dialogs.calls.isEmpty());
  EXPECT_TRUE(ui.clipboard.log.isEmpty());
  EXPECT_EQ(ui.programEnds, 1);
}

}  // namespace
}  // namespace quorvel::test
