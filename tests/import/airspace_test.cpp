// SPDX-License-Identifier: GPL-2.0-or-later
// The airspace class rule, the built-in US lists and the user's --airspace file.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "import/base/input_file.h"
#include "import/writing/airspace.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::ScratchFolder;

// One row of the rule table: the airport's code, its other codes, the class text its source gives
// and its tower flag go in, the overrides stand for the --airspace rows, and airspaceClass and
// rule are the letter and the deciding rule expected back.
struct RuleCase {
  const char* label;
  std::string code;
  std::vector<std::string> otherCodes;
  std::string sourceClass;
  bool hasTower;
  AirspaceOverrides overrides;
  char airspaceClass;
  AirspaceRule rule;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.label;
}

class AirspaceRuleTest : public ::testing::TestWithParam<RuleCase> {};

// Only the four fields the rules read are set; the rest of the airport stays default, so nothing
// else can sway the decision.
TEST_P(AirspaceRuleTest, FirstRuleThatAppliesDecides) {
  Airport airport;
  airport.code = GetParam().code;
  airport.otherCodes = GetParam().otherCodes;
  airport.airspaceClass = GetParam().sourceClass;
  airport.hasTower = GetParam().hasTower;
  const AirspaceDecision decision = DecideAirspaceClass(airport, GetParam().overrides);
  EXPECT_EQ(decision.airspaceClass, GetParam().airspaceClass);
  EXPECT_EQ(decision.rule, GetParam().rule);
}

// The cases walk the rules in order. An override row beats both the US lists and the source's
// class. A US list entry gives 'B' or 'C' whether or not a tower is known, and it matches on any
// of the airport's codes in any case. A source letter, in any case, beats a tower. A tower alone
// gives 'D' and nothing at all gives 'G'. Source text such as "Class D" is not one letter, so it
// falls through to the tower rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, AirspaceRuleTest,
    ::testing::Values(
        // Every Class B or C primary airport has a tower; the list must win over it.
        RuleCase{"ClassBPrimaryWithTower", "KJFK", {}, "", true, {}, 'B', AirspaceRule::UsClassB},
        RuleCase{"ClassBPrimaryWithoutKnownTower",
                 "KATL",
                 {},
                 "",
                 false,
                 {},
                 'B',
                 AirspaceRule::UsClassB},
        RuleCase{"ClassCPrimary", "KSMF", {}, "", true, {}, 'C', AirspaceRule::UsClassC},
        RuleCase{"OutsideTheUnitedStatesCodeTerritories",
                 "PANC",
                 {},
                 "",
                 true,
                 {},
                 'C',
                 AirspaceRule::UsClassC},
        RuleCase{
            "ListedByAnotherCode", "JFK", {"KJFK"}, "", false, {}, 'B', AirspaceRule::UsClassB},
        RuleCase{"CodeInLowerCase", "kjfk", {}, "", false, {}, 'B', AirspaceRule::UsClassB},
        RuleCase{"TowerElsewhere", "EGLL", {}, "", true, {}, 'D', AirspaceRule::Tower},
        RuleCase{"UsTowerNotOnTheLists", "KLGB", {}, "", true, {}, 'D', AirspaceRule::Tower},
        RuleCase{"NoTower", "EGLL", {}, "", false, {}, 'G', AirspaceRule::NoTower},
        RuleCase{"SourceGivesAClass", "LFPG", {}, "e", true, {}, 'E', AirspaceRule::Source},
        RuleCase{"SourceTextThatIsNoClass",
                 "LFPG",
                 {},
                 "Class D",
                 false,
                 {},
                 'G',
                 AirspaceRule::NoTower},
        RuleCase{"OverrideBeatsTheList",
                 "KJFK",
                 {},
                 "",
                 true,
                 {{"KJFK", 'C'}},
                 'C',
                 AirspaceRule::OverrideFile},
        RuleCase{"OverrideBeatsTheSource",
                 "LFPG",
                 {},
                 "E",
                 true,
                 {{"LFPG", 'A'}},
                 'A',
                 AirspaceRule::OverrideFile},
        RuleCase{"OverrideByAnotherCode",
                 "XX-0001",
                 {"EPLL"},
                 "",
                 false,
                 {{"EPLL", 'D'}},
                 'D',
                 AirspaceRule::OverrideFile},
        RuleCase{"OverrideForAnotherAirport",
                 "EGLL",
                 {},
                 "",
                 true,
                 {{"EGKK", 'A'}},
                 'D',
                 AirspaceRule::Tower}),
    [](const auto& info) { return std::string(info.param.label); });

// AssignAirspaceClasses writes each decided letter into airspaceClass as a one-character string
// and returns one count per rule, indexed by the rule's enum value. The four airports here hit
// four different rules: KJFK gets 'B' from the list without a tower, EGLL 'D' from its tower,
// XX-0001 'E' from the override row and KSMF 'C'. NoTower therefore stays at 0.
TEST(AirspaceRuleTest, EveryAirportGetsOneLetterAndTheRulesAreCounted) {
  std::vector<Airport> airports(4);
  airports[0].code = "KJFK";
  airports[1].code = "EGLL";
  airports[1].hasTower = true;
  airports[2].code = "XX-0001";
  airports[3].code = "KSMF";
  const AirspaceTally tally = AssignAirspaceClasses(airports, {{"XX-0001", 'E'}});
  EXPECT_EQ(airports[0].airspaceClass, "B");
  EXPECT_EQ(airports[1].airspaceClass, "D");
  EXPECT_EQ(airports[2].airspaceClass, "E");
  EXPECT_EQ(airports[3].airspaceClass, "C");
  EXPECT_EQ(tally[static_cast<std::size_t>(AirspaceRule::OverrideFile)], 1);
  EXPECT_EQ(tally[static_cast<std::size_t>(AirspaceRule::UsClassB)], 1);
  EXPECT_EQ(tally[static_cast<std::size_t>(AirspaceRule::UsClassC)], 1);
  EXPECT_EQ(tally[static_cast<std::size_t>(AirspaceRule::Tower)], 1);
  EXPECT_EQ(tally[static_cast<std::size_t>(AirspaceRule::NoTower)], 0);
}

// Both lists hold four-character codes starting with K, P or T, and no code is on both.
// UsPrimaryAirportClass must agree with the list each code is on. A code on neither list,
// including the empty one, gives 0, and a class other than B or C gives an empty list.
TEST(UsPrimaryAirportsTest, ListsAsPublished) {
  const auto classB = UsPrimaryAirports('B');
  const auto classC = UsPrimaryAirports('C');
  // The FAA designates 37 Class B primary airports.
  EXPECT_EQ(classB.size(), 37U);
  EXPECT_GE(classC.size(), 100U);
  // seen holds views into the two lists, so a code met a second time, on either list, fails the
  // insert and names itself.
  std::set<std::string_view> seen;
  for (const auto& list : {classB, classC}) {
    for (const auto code : list) {
      EXPECT_EQ(code.size(), 4U) << code;
      EXPECT_TRUE(code[0] == 'K' || code[0] == 'P' || code[0] == 'T') << code;
      EXPECT_TRUE(seen.insert(code).second) << code << " is on both lists";
      // The expected letter is chosen by which of the two lists the outer loop is on.
      EXPECT_EQ(UsPrimaryAirportClass(code), list == classB ? 'B' : 'C') << code;
    }
  }
  EXPECT_EQ(UsPrimaryAirportClass("EGLL"), 0);
  EXPECT_EQ(UsPrimaryAirportClass(""), 0);
  EXPECT_TRUE(UsPrimaryAirports('D').empty());
}

// One --airspace file case: its text, the code and class pairs expected back, and one expected
// message for each skipped row.
struct FileCase {
  const char* label;
  std::string contents;
  std::vector<std::pair<std::string, char>> classes;
  std::vector<std::string> reports;  // "{file}" stands for the quoted path
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.label;
}

class AirspaceFileTest : public ::testing::TestWithParam<FileCase> {};

// The file is written to a scratch folder and read with messages going to err. Each expected
// report must hold "{file}": those 6 characters are replaced with the quoted path, and each
// message is expected to end in "; row skipped". The skipped-row count must equal the number of
// reports, so a row that is dropped without a message fails the test too.
TEST_P(AirspaceFileTest, ReadsGoodRowsAndReportsBadOnes) {
  ScratchFolder folder;
  const auto path = folder.Write("classes.csv", GetParam().contents);
  std::ostringstream err;
  Diagnostics diagnostics(&err);
  const AirspaceOverrides overrides = ReadAirspaceFile(path, diagnostics);
  const std::vector<std::pair<std::string, char>> classes(overrides.begin(), overrides.end());
  EXPECT_EQ(classes, GetParam().classes);
  std::string expected;
  for (auto report : GetParam().reports) {
    report.replace(report.find("{file}"), 6, QuotePath(path));
    expected += report + "; row skipped\n";
  }
  EXPECT_EQ(err.str(), expected);
  EXPECT_EQ(diagnostics.skippedRows(), static_cast<int>(GetParam().reports.size()));
}

// Header rows are taken only as the first row; a header lower down is read as data and fails on
// its class. Lines starting with # and blank or all-space lines give no message. Fields are
// trimmed, unquoted and upper-cased, and '-' may appear in a code. Each bad row is reported with
// its line and skipped, and reading goes on with the next line. This holds even after a quote left
// open at a line's end. For a code given twice, compared after upper-casing, the first row wins
// and the later one names the earlier line.
INSTANTIATE_TEST_SUITE_P(
    Cases, AirspaceFileTest,
    ::testing::Values(
        FileCase{"HeaderCommentsAndBlankLines",
                 "# From the national AIP\nICAO,class\n\nEGLL,D\n   \n# end\n",
                 {{"EGLL", 'D'}},
                 {}},
        FileCase{"SpreadsheetExport",
                 "\xEF\xBB\xBFICAO,Class\r\nEGLL,C\r\nLFPG,D",
                 {{"EGLL", 'C'}, {"LFPG", 'D'}},
                 {}},
        FileCase{"LowerCaseAndBlanks", " lfpg , e \n", {{"LFPG", 'E'}}, {}},
        FileCase{"QuotedFields", "\"SEAP\",\"A\"\n", {{"SEAP", 'A'}}, {}},
        FileCase{"CodeWithHyphen", "RU-0001,G\n", {{"RU-0001", 'G'}}, {}},
        FileCase{"TooFewAndTooManyFields",
                 "EGLL\nLFPG,D,towered\nTNCB,D\n",
                 {{"TNCB", 'D'}},
                 {"{file}, line 1: 2 fields expected (ICAO code, airspace class), found 1",
                  "{file}, line 2: 2 fields expected (ICAO code, airspace class), found 3"}},
        FileCase{"NoCode", ",B\n", {}, {"{file}, line 1: no ICAO code before the comma"}},
        FileCase{"CodeWithBlank",
                 "E GLL,B\n",
                 {},
                 {"{file}, line 1: ICAO code \"E GLL\" holds characters other than letters, "
                  "digits and \"-\""}},
        FileCase{"ClassNotOneLetterFromAToG",
                 "TNCB,Z\nKSMF,\nEGLL,DD\nLFPG,Class D\n",
                 {},
                 {"{file}, line 1: airspace class \"Z\" is not one letter from A to G",
                  "{file}, line 2: airspace class \"\" is not one letter from A to G",
                  "{file}, line 3: airspace class \"DD\" is not one letter from A to G",
                  "{file}, line 4: airspace class \"Class D\" is not one letter from A to G"}},
        FileCase{"CodeGivenTwice",
                 "EGLL,D\negll,C\n",
                 {{"EGLL", 'D'}},
                 {"{file}, line 2: EGLL has its class already on line 1"}},
        FileCase{"HeaderOnlyAsTheFirstRow",
                 "EGLL,D\nICAO,class\n",
                 {{"EGLL", 'D'}},
                 {"{file}, line 2: airspace class \"class\" is not one letter from A to G"}},
        FileCase{"OpenQuote",
                 "\"EGLL,D\nLFPG,D\n",
                 {{"LFPG", 'D'}},
                 {"{file}, line 1: a quoted field is not closed at the end of the line"}}),
    [](const auto& info) { return std::string(info.param.label); });

// A missing file throws ImportError instead of counting as a skipped row, so the import stops. No
// row message is expected, so Diagnostics gets no stream.
TEST(AirspaceFileTest, MissingFileStopsTheImport) {
  ScratchFolder folder;
  Diagnostics diagnostics(nullptr);
  try {
    ReadAirspaceFile(folder.path() / "none.csv", diagnostics);
    FAIL() << "no error for a missing file";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read " + QuotePath(folder.path() / "none.csv") + ": no such file");
  }
}

}  // namespace
}  // namespace quorvel::importer
