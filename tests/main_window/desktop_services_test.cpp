// SPDX-License-Identifier: GPL-2.0-or-later
// The real services: Qt message boxes answered from the keyboard, the application clipboard.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <functional>

#include "main_window/desktop_services.h"

namespace quorvel {
namespace {

using namespace Qt::StringLiterals;

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::TextFormat textFormat = Qt::AutoText;  // of the label that shows the prompt
  bool yesLeftOfNo = false;
};

// Where a button of the open box stands, from its left edge.
int LeftOf(const QMessageBox* box, QMessageBox::StandardButton which) {
  return box->button(which)->mapTo(box, QPoint(0, 0)).x();
}

// Looks at the modal box once it is open, then presses `key` in it.
void AnswerNextBox(SeenBox& seen, Qt::Key key) {
  QTimer::singleShot(0, [&seen, key] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      ADD_FAILURE() << "no message box is open";
      return;
    }
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.buttons = box->standardButtons();
    seen.defaultButton = box->standardButton(box->defaultButton());
    if (const auto* label = box->findChild<QLabel*>(u"qt_msgbox_label"_s)) {
      seen.textFormat = label->textFormat();
    } else {
      ADD_FAILURE() << "the box has no prompt label";
    }
    if (seen.buttons == (QMessageBox::Yes | QMessageBox::No)) {
      seen.yesLeftOfNo = LeftOf(box, QMessageBox::Yes) < LeftOf(box, QMessageBox::No);
    }
    QTest::keyClick(box, key);
  });
}

struct ConfirmCase {
  const char* name;
  DialogIcon icon;
  QMessageBox::Icon expectedIcon;
  Qt::Key key;
  Answer expected;
};

void PrintTo(const ConfirmCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageBoxConfirmTest : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(MessageBoxConfirmTest, ShowsYesFirstAndDefaultAndReturnsTheAnswer) {
  const ConfirmCase& c = GetParam();
  MessageBoxDialogs dialogs;
  SeenBox seen;
  AnswerNextBox(seen, c.key);
  const Answer answer = dialogs.Confirm(u"Confirm"_s, u"Do you want to quit?"_s, c.icon);
  EXPECT_EQ(answer, c.expected);
  EXPECT_EQ(seen.title, u"Confirm"_s);
  EXPECT_EQ(seen.text, u"Do you want to quit?"_s);
  EXPECT_EQ(seen.icon, c.expectedIcon);
  EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
  EXPECT_TRUE(seen.yesLeftOfNo);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxConfirmTest,
    ::testing::Values(ConfirmCase{"question, Return", DialogIcon::Question, QMessageBox::Question,
                                  Qt::Key_Return, Answer::Yes},
                      ConfirmCase{"stop, Escape", DialogIcon::Stop, QMessageBox::Critical,
                                  Qt::Key_Escape, Answer::No},
                      ConfirmCase{"exclamation, Return", DialogIcon::Exclamation,
                                  QMessageBox::Warning, Qt::Key_Return, Answer::Yes}));

struct OkBoxCase {
  const char* name;
  std::function<void(MessageBoxDialogs&)> show;
  QMessageBox::Icon icon;
};

void PrintTo(const OkBoxCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageBoxOkTest : public ::testing::TestWithParam<OkBoxCase> {};

TEST_P(MessageBoxOkTest, ShowsASingleOkButton) {
  MessageBoxDialogs dialogs;
  SeenBox seen;
  AnswerNextBox(seen, Qt::Key_Return);
  GetParam().show(dialogs);
  EXPECT_EQ(seen.title, u"Title"_s);
  EXPECT_EQ(seen.text, u"Prompt"_s);
  EXPECT_EQ(seen.icon, GetParam().icon);
  EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxOkTest,
    ::testing::Values(OkBoxCase{"notice",
                                [](MessageBoxDialogs& d) { d.Notify(u"Title"_s, u"Prompt"_s); },
                                QMessageBox::Information},
                      OkBoxCase{"error",
                                [](MessageBoxDialogs& d) { d.ShowError(u"Title"_s, u"Prompt"_s); },
                                QMessageBox::Critical}));

// A text that Qt would take for markup: bold tags, an entity and a run of twelve blanks.
const QString kMarkupTitle = u"Confirm <b>X</b>!"_s;
const QString kMarkupPrompt = u"Current ICAO code is <b>X</b>&amp;            ."_s;

struct PlainTextCase {
  const char* name;
  std::function<void(MessageBoxDialogs&)> show;
  Qt::Key key;
};

void PrintTo(const PlainTextCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageBoxPlainTextTest : public ::testing::TestWithParam<PlainTextCase> {};

TEST_P(MessageBoxPlainTextTest, ShowsTitleAndPromptAsWritten) {
  ASSERT_TRUE(Qt::mightBeRichText(kMarkupPrompt));
  MessageBoxDialogs dialogs;
  SeenBox seen;
  AnswerNextBox(seen, GetParam().key);
  GetParam().show(dialogs);
  EXPECT_EQ(seen.title, kMarkupTitle);
  EXPECT_EQ(seen.text, kMarkupPrompt);
  EXPECT_EQ(seen.textFormat, Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBoxPlainTextTest,
    ::testing::Values(
        PlainTextCase{"confirmation",
                      [](MessageBoxDialogs& d) {
                        d.Confirm(kMarkupTitle, kMarkupPrompt, DialogIcon::Question);
                      },
                      Qt::Key_Escape},
        PlainTextCase{"notice", [](MessageBoxDialogs& d) { d.Notify(kMarkupTitle, kMarkupPrompt); },
                      Qt::Key_Return},
        PlainTextCase{"error",
                      [](MessageBoxDialogs& d) { d.ShowError(kMarkupTitle, kMarkupPrompt); },
                      Qt::Key_Return}));

// The application's style with the dialog-button order of one desktop.
class ButtonOrderStyle final : public QProxyStyle {
 public:
  explicit ButtonOrderStyle(QDialogButtonBox::ButtonLayout layout)
      : QProxyStyle(QStyleFactory::create(u"Fusion"_s)), m_layout(layout) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonLayout) {
      return m_layout;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  QDialogButtonBox::ButtonLayout m_layout;
};

// Sets the application style for one test and puts the one before back afterwards.
class ApplicationStyle {
 public:
  explicit ApplicationStyle(QStyle* style) : m_before(QApplication::style()->name()) {
    QApplication::setStyle(style);
  }
  ~ApplicationStyle() { QApplication::setStyle(QStyleFactory::create(m_before)); }
  ApplicationStyle(const ApplicationStyle&) = delete;
  ApplicationStyle& operator=(const ApplicationStyle&) = delete;

 private:
  QString m_before;
};

struct ButtonOrderCase {
  const char* name;
  QDialogButtonBox::ButtonLayout layout;
  bool plainBoxPutsNoFirst;  // what an ordinary Yes/No box shows under this order
};

void PrintTo(const ButtonOrderCase& c, std::ostream* out) {
  *out << c.name;
}

class MessageBoxButtonOrderTest : public ::testing::TestWithParam<ButtonOrderCase> {};

TEST_P(MessageBoxButtonOrderTest, YesStandsLeftOfNoAndIsTheDefault) {
  const ButtonOrderCase& c = GetParam();
  const ApplicationStyle style(new ButtonOrderStyle(c.layout));

  // The desktop's own order, as an ordinary box follows it.
  QMessageBox plain(QMessageBox::Question, u"Plain"_s, u"Plain?"_s,
                    QMessageBox::Yes | QMessageBox::No);
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  EXPECT_EQ(LeftOf(&plain, QMessageBox::No) < LeftOf(&plain, QMessageBox::Yes),
            c.plainBoxPutsNoFirst);
  plain.hide();

  MessageBoxDialogs dialogs;
  SeenBox seen;
  AnswerNextBox(seen, Qt::Key_Return);
  EXPECT_EQ(dialogs.Confirm(u"Confirm"_s, u"Do you want to quit?"_s, DialogIcon::Exclamation),
            Answer::Yes);
  EXPECT_TRUE(seen.yesLeftOfNo);
  EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, MessageBoxButtonOrderTest,
    ::testing::Values(ButtonOrderCase{"Windows", QDialogButtonBox::WinLayout, false},
                      ButtonOrderCase{"macOS", QDialogButtonBox::MacLayout, true},
                      ButtonOrderCase{"KDE", QDialogButtonBox::KdeLayout, false},
                      ButtonOrderCase{"GNOME", QDialogButtonBox::GnomeLayout, true},
                      ButtonOrderCase{"Android", QDialogButtonBox::AndroidLayout, true}));

TEST(MessageBoxSessionEndTest, TheOpenBoxClosesAsNoAndNoOtherOpensUntilTheSessionGoesOn) {
  MessageBoxDialogs dialogs;
  QString openWhenEnding;
  QTimer::singleShot(0, [&] {
    if (const QWidget* box = QApplication::activeModalWidget()) {
      openWhenEnding = box->windowTitle();
    }
    dialogs.SetSessionEnding(true);
  });
  EXPECT_EQ(dialogs.Confirm(u"Confirm"_s, u"Do you want to quit?"_s, DialogIcon::Exclamation),
            Answer::No);
  EXPECT_EQ(openWhenEnding, u"Confirm"_s);

  // Any box that still opened would be answered here and counted.
  int shown = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&shown] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      ++shown;
      QTest::keyClick(box, Qt::Key_Return);
    }
  });
  watcher.start(10);
  EXPECT_EQ(dialogs.Confirm(u"Confirm"_s, u"Do you want to quit?"_s, DialogIcon::Exclamation),
            Answer::No);
  dialogs.Notify(u"Thank You"_s, u"Thank you for using and please share!"_s);
  dialogs.ShowError(u"Error"_s, u"Something failed"_s);
  EXPECT_EQ(shown, 0);

  dialogs.SetSessionEnding(false);
  EXPECT_EQ(dialogs.Confirm(u"Confirm"_s, u"Do you want to quit?"_s, DialogIcon::Exclamation),
            Answer::Yes);
  EXPECT_EQ(shown, 1);
}

TEST(SystemClipboardTest, HoldsExactlyThePlainTextAndCanBeEmptied) {
  QClipboard* system = QGuiApplication::clipboard();
  auto* rich = new QMimeData;
  rich->setHtml(u"<b>other</b>"_s);
  rich->setText(u"other"_s);
  system->setMimeData(rich);

  SystemClipboard clipboard;
  clipboard.Clear();
  clipboard.SetText(u"EGLL"_s);
  EXPECT_EQ(system->text(), u"EGLL"_s);
  EXPECT_FALSE(system->mimeData()->hasHtml());

  clipboard.Clear();
  EXPECT_TRUE(system->text().isEmpty());
}

}  // namespace
}  // namespace quorvel
