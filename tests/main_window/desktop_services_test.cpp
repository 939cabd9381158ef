// SPDX-License-Identifier: GPL-2.0-or-later
// The real services: Qt message boxes answered from the keyboard, the application clipboard.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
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
};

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

TEST(DataFileLocationTest, IsBesideTheRunningExecutable) {
  const std::filesystem::path expected =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
      "fs10 Airports.txt";
  EXPECT_EQ(DataFileBesideProgram(), expected);
}

}  // namespace
}  // namespace quorvel
