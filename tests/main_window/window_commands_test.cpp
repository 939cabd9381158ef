// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up, the Finish questions (from the Finish button and from a close request), the contact
// label and the four web links.
#include <gtest/gtest.h>

#include <QLabel>
#include <QScreen>
#include <cstdlib>

#include "window_test_support.h"

namespace quorvel::test {
namespace {

using namespace Qt::StringLiterals;

TEST(StartUpTest, SeedsOnceWhenShownAndReadsNothingBeforeTheFirstGenerate) {
  // The data file does not exist: any read before a Generate would show an error box.
  WindowUnderTest ui(std::filesystem::path(QUORVEL_FIXTURES_DIR) / "not there.txt");
  EXPECT_EQ(ui.randomSourcesMade, 1);
  ui.window->hide();
  ui.window->show();
  EXPECT_EQ(ui.randomSourcesMade, 1);
  EXPECT_TRUE(ui.dialogs.calls.isEmpty());
  for (const char* name : {"pct_ICA", "pct_Cou", "pct_AltF", "pct_AltM", "pct_Lat", "pct_Lon",
                           "pct_Fre", "pct_Cla", "pct_Run", "pct_Gat"}) {
    EXPECT_TRUE(ui.Box(name)->keptTexts().isEmpty()) << name;
  }
}

TEST(StartUpTest, TheWindowIsCentredOnItsScreenWithItsTopLeftInView) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  const QRect screen = ui.window->screen()->availableGeometry();
  const QRect window = ui.window->geometry();
  EXPECT_LE(std::abs(window.center().x() - screen.center().x()), 1);
  if (window.height() <= screen.height()) {
    EXPECT_LE(std::abs(window.center().y() - screen.center().y()), 1);
  } else {
    EXPECT_EQ(window.top(), screen.top());
  }
}

// What sets off the Finish questions: the Finish button, or a close request from outside
// (window manager, Alt+F4, task bar), which asks the same questions.
enum class Trigger { FinishButton, CloseRequest };

void PrintTo(Trigger trigger, std::ostream* out) {
  *out << (trigger == Trigger::FinishButton ? "Finish button" : "close request");
}

// Sets off the questions; true when the window closed.
bool SetOff(WindowUnderTest& ui, Trigger trigger) {
  if (trigger == Trigger::CloseRequest) {
    return ui.RequestClose();
  }
  ui.ClickFinish();
  return !ui.window->isVisible();
}

struct FinishCase {
  const char* name;
  Trigger trigger;
  Answer clear;
  Answer quit;
  QList<DialogCall> dialogs;
  bool clipboardEmptied;
  bool ends;
};

void PrintTo(const FinishCase& c, std::ostream* out) {
  *out << c.name << " after a ";
  PrintTo(c.trigger, out);
}

class FinishQuestionsTest : public ::testing::TestWithParam<FinishCase> {};

TEST_P(FinishQuestionsTest, AreAskedBothEveryTimeAndOnlyYesToQuittingEnds) {
  const FinishCase& c = GetParam();
  WindowUnderTest ui(Fixture("two_airports.txt"));
  ui.DrawLine(3);
  ui.dialogs.answers = {Answer::No};
  ui.ClickGenerate();
  const QStringList runwaysBefore = ui.Lines("pct_Run");
  const QStringList icaoBefore = ui.Lines("pct_ICA");
  const QString clipboardBefore = ui.clipboard.text;
  ui.dialogs.calls.clear();

  ui.dialogs.answers = {c.clear, c.quit};
  EXPECT_EQ(SetOff(ui, c.trigger), c.ends);

  EXPECT_EQ(ui.dialogs.calls, c.dialogs);
  if (c.clipboardEmptied) {
    EXPECT_EQ(ui.clipboard.log, QStringList{u"clear"_s});
    EXPECT_TRUE(ui.clipboard.text.isEmpty());
  } else {
    EXPECT_TRUE(ui.clipboard.log.isEmpty());
    EXPECT_EQ(ui.clipboard.text, clipboardBefore);
  }
  EXPECT_EQ(ui.window->isVisible(), !c.ends);
  EXPECT_EQ(ui.programEnds, c.ends ? 1 : 0);
  // The answers change nothing the boxes show.
  EXPECT_EQ(ui.Lines("pct_Run"), runwaysBefore);
  EXPECT_EQ(ui.Lines("pct_ICA"), icaoBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FinishQuestionsTest,
    ::testing::Values(
        // name, trigger, clear?, quit?, boxes shown, clipboard emptied, program ends
        FinishCase{"clear and quit",
                   Trigger::FinishButton,
                   Answer::Yes,
                   Answer::Yes,
                   {kClearQuestion, kClearedNotice, kQuitQuestion, kThankYou},
                   true,
                   true},
        FinishCase{"clear and stay",
                   Trigger::FinishButton,
                   Answer::Yes,
                   Answer::No,
                   {kClearQuestion, kClearedNotice, kQuitQuestion},
                   true,
                   false},
        FinishCase{"keep and quit",
                   Trigger::FinishButton,
                   Answer::No,
                   Answer::Yes,
                   {kClearQuestion, kQuitQuestion, kThankYou},
                   false,
                   true},
        FinishCase{"keep and stay",
                   Trigger::FinishButton,
                   Answer::No,
                   Answer::No,
                   {kClearQuestion, kQuitQuestion},
                   false,
                   false},
        FinishCase{"clear and quit",
                   Trigger::CloseRequest,
                   Answer::Yes,
                   Answer::Yes,
                   {kClearQuestion, kClearedNotice, kQuitQuestion, kThankYou},
                   true,
                   true},
        FinishCase{"clear and stay",
                   Trigger::CloseRequest,
                   Answer::Yes,
                   Answer::No,
                   {kClearQuestion, kClearedNotice, kQuitQuestion},
                   true,
                   false},
        FinishCase{"keep and quit",
                   Trigger::CloseRequest,
                   Answer::No,
                   Answer::Yes,
                   {kClearQuestion, kQuitQuestion, kThankYou},
                   false,
                   true},
        FinishCase{"keep and stay",
                   Trigger::CloseRequest,
                   Answer::No,
                   Answer::No,
                   {kClearQuestion, kQuitQuestion},
                   false,
                   false}));

class FinishEndTest : public ::testing::TestWithParam<Trigger> {};

TEST_P(FinishEndTest, TheProgramEndsOnlyAfterTheThankYouNoticeIsDismissed) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  ui.dialogs.answers = {Answer::No, Answer::Yes};
  int endsWhenThanked = -1;
  bool visibleWhenThanked = false;
  ui.dialogs.onOpen = [&](const DialogCall& call) {
    if (call == kThankYou) {
      endsWhenThanked = ui.programEnds;
      visibleWhenThanked = ui.window->isVisible();
    }
  };
  EXPECT_TRUE(SetOff(ui, GetParam()));
  EXPECT_EQ(endsWhenThanked, 0);
  EXPECT_TRUE(visibleWhenThanked);
  EXPECT_EQ(ui.programEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(Triggers, FinishEndTest,
                         ::testing::Values(Trigger::FinishButton, Trigger::CloseRequest));

struct ContactCase {
  const char* name;
  Answer answer;
  QList<DialogCall> dialogs;
  QStringList clipboardLog;
};

void PrintTo(const ContactCase& c, std::ostream* out) {
  *out << c.name;
}

class ContactLabelTest : public ::testing::TestWithParam<ContactCase> {};

const DialogCall kContactQuestion =
    ConfirmCall(u"Confirm e-mail to clipboard!"_s,
                u"Do you want to copy e-mail address to clipboard?"_s, DialogIcon::Question);

TEST_P(ContactLabelTest, OffersTheShownAddressForTheClipboard) {
  const ContactCase& c = GetParam();
  WindowUnderTest ui(Fixture("two_airports.txt"));
  ui.dialogs.answers = {c.answer};
  ui.ClickLabel("Label10");
  EXPECT_EQ(ui.dialogs.calls, c.dialogs);
  EXPECT_EQ(ui.clipboard.log, c.clipboardLog);
  if (c.answer == Answer::Yes) {
    // The address copied is the one the label shows after "E-mail - ".
    auto* label = ui.window->findChild<QLabel*>(u"Label10"_s);
    ASSERT_TRUE(label->text().startsWith(u"E-mail - "_s));
    EXPECT_EQ(ui.clipboard.text, label->text().mid(9));
    EXPECT_TRUE(ui.clipboard.text.contains(u'@'));
  }
  EXPECT_TRUE(ui.browser.urls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ContactLabelTest,
    ::testing::Values(ContactCase{"yes copies",
                                  Answer::Yes,
                                  {kContactQuestion,
                                   NotifyCall(u"Clipboard address copy successfully!"_s,
                                              u"E-mail address copied to clipboard."_s)},
                                  {u"clear"_s, u"set " QUORVEL_CONTACT_ADDRESS ""_s}},
                      ContactCase{"no leaves the clipboard", Answer::No, {kContactQuestion}, {}}));

struct LinkCase {
  const char* label;
  const char* url;
};

void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << c.label;
}

class LinkLabelTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkLabelTest, OpensTheSiteAndShowsNothing) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  ui.ClickLabel(GetParam().label);
  EXPECT_EQ(ui.browser.urls, QList<QUrl>{QUrl(QString::fromLatin1(GetParam().url))});
  EXPECT_TRUE(ui.dialogs.calls.isEmpty());
  EXPECT_TRUE(ui.clipboard.log.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sites, LinkLabelTest,
                         ::testing::Values(LinkCase{"Avsim", "https://www.avsim.com/"},
                                           LinkCase{"Flightsimworld",
                                                    "https://www.flightsimworld.com/"},
                                           LinkCase{"Simviation", "https://www.simviation.com/"},
                                           LinkCase{"Suclaro", "https://www.suclaro.com/"}));

TEST(ClickTargetsTest, LabelsWithoutACommandDoNothingWhenClicked) {
  WindowUnderTest ui(Fixture("two_airports.txt"));
  for (const char* name : {"Label1", "Label2", "Label8", "Label9", "pct_Run", "pct_ICA"}) {
    ui.ClickLabel(name);
  }
  EXPECT_TRUE(ui.dialogs.calls.isEmpty());
  EXPECT_TRUE(ui.browser.urls.isEmpty());
  EXPECT_TRUE(ui.clipboard.log.isEmpty());
}

}  // namespace
}  // namespace quorvel::test
