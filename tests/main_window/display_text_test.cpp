// SPDX-License-Identifier: GPL-2.0-or-later
// Data-file bytes as shown: UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
#include <gtest/gtest.h>

#include <string>

#include "main_window/display_text.h"

namespace quorvel {
namespace {

using namespace Qt::StringLiterals;

struct DecodeCase {
  const char* name;
  std::string bytes;
  QString expected;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, Decodes) {
  EXPECT_EQ(DecodeDataText(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeTest,
    ::testing::Values(
        DecodeCase{"ascii", "EGLL", QStringLiteral("EGLL")},
        DecodeCase{"blanks kept", " 12 ", QStringLiteral(" 12 ")},
        DecodeCase{"windows-1252 latin letter", "C\xf4te d'Ivoire", u"Côte d'Ivoire"_s},
        DecodeCase{"utf-8 latin letters", "S\xc3\xa3o Tom\xc3\xa9", u"São Tomé"_s},
        DecodeCase{"windows-1252 euro and quotes", "\x80 \x93x\x94", u"€ “x”"_s},
        DecodeCase{"windows-1252 bytes undefined in the code page",
                   std::string("\x81\x8d\x8f\x90\x9d"), u"\u0081\u008D\u008F\u0090\u009D"_s},
        DecodeCase{"a lone utf-8 lead byte is windows-1252", "\xc3", u"Ã"_s},
        DecodeCase{"an overlong utf-8 form is windows-1252", "\xc0\xaf", u"À¯"_s},
        DecodeCase{"empty", "", QString()}));

TEST(DecodeWindows1252Test, EveryByteGivesOneCharacter) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) {
    all.push_back(static_cast<char>(byte));
  }
  const QString text = DecodeWindows1252(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text.at(0x41), QLatin1Char('A'));
  EXPECT_EQ(text.at(0x80), QChar(0x20AC));
  EXPECT_EQ(text.at(0x9F), QChar(0x0178));
  EXPECT_EQ(text.at(0xA0), QChar(0x00A0));
  EXPECT_EQ(text.at(0xFF), QChar(0x00FF));
}

}  // namespace
}  // namespace quorvel
