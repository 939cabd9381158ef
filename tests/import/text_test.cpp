// SPDX-License-Identifier: GPL-2.0-or-later
// Windows-1252 conversion, field cleaning and surface names.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "import/airport/surfaces.h"
#include "import/base/text_encoding.h"
#include "import/base/windows_paths.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

struct ConversionCase {
  const char* label;
  std::string input;
  std::string expected;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << c.label;
}

class ToWindows1252Test : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ToWindows1252Test, ConvertsOrTransliterates) {
  EXPECT_EQ(ToWindows1252(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToWindows1252Test,
    ::testing::Values(
        ConversionCase{"AsciiUnchanged", "EGLL Heathrow", "EGLL Heathrow"},
        ConversionCase{"LatinOneLetters", "M\xC3\xBCnchen Cura\xC3\xA7\x61o",
                       "M\xFCnchen Cura\xE7\x61o"},
        ConversionCase{"HighRangeOfWindows1252", "\xE2\x82\xAC \xC5\xA0 \xE2\x80\x93 \xE2\x80\x99",
                       "\x80 \x8A \x96 \x92"},
        ConversionCase{"PolishLettersLoseTheirMarks", "\xC5\x81\xC3\xB3\x64\xC5\xBA Gda\xC5\x84sk",
                       "L\xF3\x64z Gdansk"},
        ConversionCase{"RomanianCommaBelow", "\xC8\x98\x69\x62iu", "Sibiu"},
        ConversionCase{"VietnameseStackedAccents", "\xC4\x90\xC3\xA0 N\xE1\xBA\xB5ng",
                       "D\xE0 Nang"},
        ConversionCase{"CombiningAccentDropped", "Cafe\xCC\x81", "Cafe"},
        ConversionCase{"OtherScriptsBecomeQuestionMarks", "\xE6\x9D\xB1\xE4\xBA\xAC Airport",
                       "?? Airport"},
        ConversionCase{"NotUtf8IsKeptAsWindows1252", "Caf\xE9 \x96 Bar", "Caf\xE9 \x96 Bar"},
        ConversionCase{"TruncatedSequenceIsNotUtf8", "ab\xC3", "ab\xC3"}),
    [](const auto& info) { return std::string(info.param.label); });

struct CleanCase {
  const char* label;
  std::string input;
  std::string expected;
};

void PrintTo(const CleanCase& c, std::ostream* os) {
  *os << c.label;
}

class CleanFieldTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanFieldTest, KeepsTheLineSplittable) {
  const std::string cleaned = CleanField(GetParam().input);
  EXPECT_EQ(cleaned, GetParam().expected);
  EXPECT_EQ(cleaned.find(','), std::string::npos);
  EXPECT_EQ(cleaned.find_first_of("\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CleanFieldTest,
    ::testing::Values(CleanCase{"CommaBecomesSemicolon", "Marcair, Inc.", "Marcair; Inc."},
                      CleanCase{"BlanksAtEndsRemoved", "  Stand 5 \t", "Stand 5"},
                      CleanCase{"LineBreaksBecomeBlanks", "two\r\nlines", "two  lines"},
                      CleanCase{"OnlyCommas", ",,", ";;"}, CleanCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DefuseWordTest, ReplacesEveryUpperCaseOccurrenceOnly) {
  EXPECT_EQ(DefuseWord("RUNWAY 27 HOLD, RUNWAY 09", "RUNWAY"), "Runway 27 HOLD, Runway 09");
  EXPECT_EQ(DefuseWord("Runway exit", "RUNWAY"), "Runway exit");
  EXPECT_EQ(DefuseWord("NOPARKINGZONE", "PARKING"), "NOParkingZONE");
}

struct SurfaceCase {
  const char* label;
  std::string input;
  std::string name;
  bool hard;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
  *os << c.label;
}

class OurAirportsSurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(OurAirportsSurfaceTest, NamesTheMaterial) {
  const Surface surface = NameOurAirportsSurface(GetParam().input);
  EXPECT_EQ(surface.name, GetParam().name);
  EXPECT_EQ(surface.hard, GetParam().hard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OurAirportsSurfaceTest,
    ::testing::Values(SurfaceCase{"Code", "ASP", "Asphalt", true},
                      SurfaceCase{"ConditionSuffixDropped", "CONC-G", "Concrete", true},
                      SurfaceCase{"LowerCaseWord", "grass", "Grass", false},
                      SurfaceCase{"TwoMaterials", "ASPH-CONC-F", "Asphalt/Concrete", true},
                      SurfaceCase{"SameMaterialTwice", "ASP/ASPH", "Asphalt", true},
                      SurfaceCase{"FreeTextKept", "Grassed black clay", "Grassed black clay",
                                  false},
                      SurfaceCase{"FreeTextWithHardWord", "Demo asphalt", "Demo asphalt", true},
                      SurfaceCase{"EmptyIsUnknown", "", "Unknown", false},
                      SurfaceCase{"LoneConditionIsText", "G", "G", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AptSurfaceTest, NamesCodesAndNewerShades) {
  EXPECT_EQ(NameAptSurface(1).name, "Asphalt");
  EXPECT_TRUE(NameAptSurface(2).hard);
  EXPECT_EQ(NameAptSurface(3).name, "Grass");
  EXPECT_FALSE(NameAptSurface(3).hard);
  EXPECT_EQ(NameAptSurface(13).name, "Water");
  EXPECT_EQ(NameAptSurface(24).name, "Asphalt");
  EXPECT_EQ(NameAptSurface(55).name, "Concrete");
  EXPECT_EQ(NameAptSurface(99).name, "Surface code 99");
  EXPECT_FALSE(NameAptSurface(99).hard);
}

// Wine prefixes are Linux folders; on Windows a drive path is the system's own.
#ifndef _WIN32
TEST(WindowsPathsTest, DrivePathsAreLookedUpInTheWinePrefix) {
  test::ScratchFolder folder;
  const auto prefix = folder.path() / "compatdata" / "1250410" / "pfx";
  std::filesystem::create_directories(prefix / "drive_c" / "users");
  std::filesystem::create_directories(prefix / "dosdevices");
  EXPECT_EQ(WinePrefixOf(prefix / "drive_c" / "users"), prefix);
  EXPECT_EQ(WinePrefixOf(folder.path()), std::nullopt);

  const struct {
    const char* text;
    std::optional<std::filesystem::path> expected;
  } cases[] = {
      {"C:\\Users\\steamuser\\Packages",
       prefix / "dosdevices" / "c:" / "Users" / "steamuser" / "Packages"},
      {"d:/MSFS//Packages\\", prefix / "dosdevices" / "d:" / "MSFS" / "Packages"},
      {"E:", prefix / "dosdevices" / "e:"},
      {"\\\\server\\share", std::nullopt},
      {"Packages", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromWindowsPath(c.text, prefix), c.expected) << c.text;
  }
  // Outside a prefix the path is the system's own.
  EXPECT_EQ(FromWindowsPath("D:\\MSFS", std::nullopt), std::filesystem::path("D:\\MSFS"));
}
#endif

}  // namespace
}  // namespace quorvel::importer
