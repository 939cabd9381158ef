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

// The start of a long text, decoded without decoding the whole: it must read as the start of the
// whole text decoded, and count the whole text's columns.
struct StartCase {
  const char* name;
  std::string bytes;
  int maxColumns;
  QString start;  // the expected start, for the cases short enough to write out
};

void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

class DecodeStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(DecodeStartTest, IsTheStartOfTheWholeTextDecoded) {
  const StartCase& c = GetParam();
  const QString whole = DecodeDataText(c.bytes);
  const TextStart start = DecodeDataTextStart(c.bytes, c.maxColumns);
  EXPECT_EQ(start.columns, TextColumns(whole));
  EXPECT_EQ(start.start, LeadingColumns(whole, c.maxColumns));
  if (!c.start.isNull()) {
    EXPECT_EQ(start.start, c.start);
  }
  // Handed over in pieces, as a field read again from the file is, which may split a character
  // or the byte order mark anywhere: the same start and the same width.
  for (const std::size_t size : {1UL, 2UL, 3UL, 5UL, 4096UL, 65537UL}) {
    DataTextStartDecoder decoder(c.maxColumns);
    for (std::size_t at = 0; at < c.bytes.size(); at += size) {
      decoder.Add(std::string_view(c.bytes).substr(at, size));
    }
    const TextStart pieces = decoder.Finish();
    EXPECT_EQ(pieces.start, start.start) << "pieces of " << size;
    EXPECT_EQ(pieces.columns, start.columns) << "pieces of " << size;
  }
}

std::string Repeated(std::size_t count, char c) {
  return std::string(count, c);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeStartTest,
    ::testing::Values(
        StartCase{"ShortAscii", "EGLL", 10, u"EGLL"_s},
        StartCase{"AsciiMegabyte", Repeated(1 << 20, 'c'), 30, QString(30, u'c')},
        StartCase{"Utf8", "Z\xc3\xbcrich", 3, u"Z\u00fcr"_s},
        StartCase{"Windows1252", "Z\xfcrich", 3, u"Z\u00fcr"_s},
        StartCase{"SurrogatePairIsOneColumn", "\xf0\x9f\x9b\xabx", 1, u"\U0001F6EB"_s},
        StartCase{"NothingShown", "Z\xc3\xbcrich", 0, u""_s},
        // Past the first block of bytes the decoder reads at a time.
        StartCase{"Utf8AfterManyAsciiBytes", Repeated(70000, 'a') + "\xc3\xa9", 5,
                  QString(5, u'a')},
        StartCase{"InvalidByteFarBehindMakesItWindows1252",
                  "\xc3\xa9" + Repeated(100000, 'a') + "\xff", 3, u"\u00c3\u00a9a"_s},
        StartCase{"CharacterAcrossABlockBoundary", Repeated(65535, 'a') + "\xe2\x82\xac" + "b", 2,
                  u"aa"_s},
        StartCase{"FourByteCharacterAcrossABlockBoundary",
                  Repeated(65534, 'a') + "\xf0\x9f\x9b\xab" + "b", 2, u"aa"_s},
        StartCase{"ByteOrderMarkAtABlockStartInTheMiddle",
                  Repeated(65536, 'a') + "\xef\xbb\xbf\xc3\xa9", 2, u"aa"_s},
        StartCase{"ByteOrderMarkAtTheStart", "\xef\xbb\xbf\xc3\xa9x", 5, u"\u00e9x"_s},
        StartCase{"Empty", "", 5, u""_s},
        StartCase{"Windows1252AfterManyAsciiBytes", Repeated(70000, 'a') + "\xe9", 2, u"aa"_s},
        StartCase{"SplitCharacterAtTheVeryEndIsWindows1252", "\xc3\xa9\xe2\x82", 3,
                  u"\u00c3\u00a9\u00e2"_s}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
