// SPDX-License-Identifier: GPL-2.0-or-later
// The pilots' filters on every source: exclude list, towered only, aircraft presets, distance.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "airport_data/airport_pick.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/command_line.h"
#include "import/filters/exclude_list.h"
#include "import/filters/presets.h"
#include "import_test_support.h"
#include "scenery_database.h"

namespace quorvel::importer {
namespace {

using test::Fixture;
using test::MakeScenery;
using test::RunResult;
using test::RunTool;
using test::ScratchFolder;
using test::WrittenCodes;

const std::string kOurAirports = Fixture("ourairports").string();
const std::string kAptDat = Fixture("apt.dat").string();
const std::string kFlown = Fixture("flown.txt").string();

struct FilterCase {
  const char* label;
  std::vector<std::string> args;  // sources and filters; "{msfs}" stands for the scenery database
  std::vector<std::string> codes;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.label;
}

class PilotFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PilotFilterTest, KeepsExactlyTheseAirports) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "little_navmap_msfs.sqlite", "msfs");
  const auto output = folder.path() / "out.txt";
  std::vector<std::string> args = {"-q", "-o", output.string()};
  for (auto arg : GetParam().args) {
    if (arg == "{msfs}") {
      arg = db.string();
    }
    args.push_back(arg);
  }
  const RunResult result = RunTool(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(WrittenCodes(output), GetParam().codes);
}

std::vector<std::string> Args(std::vector<std::string> sources,
                              const std::vector<std::string>& filters) {
  sources.insert(sources.end(), filters.begin(), filters.end());
  return sources;
}

const std::vector<std::string> kSimulator = {"--little-navmap", "{msfs}"};
const std::vector<std::string> kSimulatorAndOpenData = {"--little-navmap", "{msfs}",
                                                        "--ourairports", kOurAirports};
const std::vector<std::string> kOpenData = {"--ourairports", kOurAirports, "--apt-dat", kAptDat};
const std::vector<std::string> kAptDatOnly = {"--apt-dat", kAptDat};

INSTANTIATE_TEST_SUITE_P(
    Filters, PilotFilterTest,
    ::testing::Values(
        FilterCase{"SimulatorEveryOpenAirport",
                   Args(kSimulator, {}),
                   {"CYHC", "EDDF", "EGKH", "EGLL", "EGLW", "EGNF", "K2A", "KJFK", "LFAT", "LFPG"}},
        // A tower frequency on the airport, or a tower among its COM frequencies (LFPG).
        FilterCase{"SimulatorToweredOnly",
                   Args(kSimulator, {"--towered-only"}),
                   {"EDDF", "EGLL", "KJFK", "LFAT", "LFPG"}},
        // EDDF, LFAT in lower case, and KJFK by its FAA code JFK.
        FilterCase{"SimulatorExcludeList",
                   Args(kSimulator, {"--exclude-list", kFlown}),
                   {"CYHC", "EGKH", "EGLL", "EGLW", "EGNF", "K2A", "LFPG"}},
        // The simulator's airports have no size class: every preset takes them by runway.
        FilterCase{"SimulatorPresetGa",
                   Args(kSimulator, {"--preset", "ga"}),
                   {"EDDF", "EGKH", "EGLL", "EGNF", "K2A", "KJFK", "LFAT", "LFPG"}},
        FilterCase{"SimulatorPresetTurboprop",
                   Args(kSimulator, {"--preset", "turboprop"}),
                   {"EDDF", "EGLL", "EGNF", "K2A", "KJFK", "LFAT", "LFPG"}},
        FilterCase{"SimulatorPresetJet",
                   Args(kSimulator, {"--preset", "jet"}),
                   {"EDDF", "EGLL", "EGNF", "KJFK", "LFAT", "LFPG"}},
        FilterCase{"SimulatorPresetHeavy",
                   Args(kSimulator, {"--preset=HEAVY"}),
                   {"EDDF", "EGLL", "KJFK", "LFPG"}},
        FilterCase{"LengthAfterPresetWins",
                   Args(kSimulator, {"--preset", "jet", "--min-runway-ft", "7000"}),
                   {"EDDF", "EGLL", "KJFK", "LFPG"}},
        FilterCase{"LengthBeforePresetWins",
                   Args(kSimulator, {"--min-runway-ft", "7000", "--preset", "jet"}),
                   {"EDDF", "EGLL", "KJFK", "LFPG"}},
        FilterCase{
            "AnySurfaceLiftsThePresetsHardOnly",
            Args(kSimulator, {"--any-surface", "--preset", "jet", "--min-runway-ft", "2000"}),
            {"EDDF", "EGKH", "EGLL", "EGNF", "K2A", "KJFK", "LFAT", "LFPG"}},
        FilterCase{"HardOnlyBeforeAPresetWithout",
                   Args(kSimulator, {"--hard-only", "--preset", "ga"}),
                   {"EDDF", "EGLL", "EGNF", "KJFK", "LFAT", "LFPG"}},
        FilterCase{"TypesAndZeroLengthOverrideThePreset",
                   Args(kSimulator,
                        {"--preset", "ga", "--types", "seaplane_base", "--min-runway-ft", "0"}),
                   {"CYHC"}},
        FilterCase{"SimulatorNearRing",
                   Args(kSimulator, {"--near", "EGLL", "--min-nm", "150", "--max-nm", "400"}),
                   {"EDDF", "LFPG"}},
        // The README's example: jet destinations 150-400 NM from home, not yet flown.
        FilterCase{"SimulatorJetRingNotYetFlown",
                   Args(kSimulator, {"--near", "EGLL", "--min-nm", "150", "--max-nm", "400",
                                     "--preset", "jet", "--exclude-list", kFlown}),
                   {"LFPG"}},
        FilterCase{"SimulatorNearByOtherCode",
                   Args(kSimulator, {"--near", "jfk", "--max-nm", "1"}),
                   {"KJFK"}},
        FilterCase{
            "SimulatorCountryName", Args(kSimulator, {"--country", "france"}), {"LFAT", "LFPG"}},
        // The database's add-on flag; EGLL, which the open data fills, stays an add-on airport.
        FilterCase{"SimulatorAddOnOnly", Args(kSimulator, {"--add-on-only"}), {"EGKH", "EGLL"}},
        FilterCase{"WithOpenDataAddOnOnly",
                   Args(kSimulatorAndOpenData, {"--add-on-only"}),
                   {"EGKH", "EGLL"}},
        FilterCase{"AddOnOnlyWithTheOtherFilters",
                   Args(kSimulatorAndOpenData, {"--add-on-only", "--towered-only"}),
                   {"EGLL"}},
        // OurAirports gives the matched airports their size class and country code.
        FilterCase{"WithOpenDataTypes",
                   Args(kSimulatorAndOpenData, {"--types", "large_airport"}),
                   {"EGLL", "LFPG"}},
        // LFAT is not in the open data: its country name in the database gives its code.
        FilterCase{"WithOpenDataCountryCode",
                   Args(kSimulatorAndOpenData, {"--country", "FR"}),
                   {"LFAT", "LFPG"}},
        FilterCase{"WithOpenDataPresetGa",
                   Args(kSimulatorAndOpenData, {"--preset", "ga"}),
                   {"EDDF", "EGKH", "EGNF", "K2A", "KJFK", "LFAT"}},
        FilterCase{"OpenDataToweredOnly",
                   Args(kOpenData, {"--towered-only"}),
                   {"EGLL", "KSMF", "LFPG", "TNCB"}},
        FilterCase{"OpenDataExcludeListByOurAirportsCode",
                   Args(kOpenData, {"--exclude-list", kFlown}),
                   {"EGLL", "LFPG", "SEAP", "TNCB", "XX-0001"}},
        FilterCase{
            "OpenDataPresetGa", Args(kOpenData, {"--preset", "ga"}), {"KSMF", "TNCB", "XX-0001"}},
        FilterCase{
            "OpenDataPresetJet", Args(kOpenData, {"--preset", "jet"}), {"EGLL", "LFPG", "TNCB"}},
        FilterCase{"OpenDataPresetHeavy", Args(kOpenData, {"--preset", "heavy"}), {"EGLL", "LFPG"}},
        FilterCase{
            "AptDatToweredOnly", Args(kAptDatOnly, {"--towered-only"}), {"EGLL", "LCLO", "LFPG"}},
        FilterCase{
            "AptDatPresetHeavy", Args(kAptDatOnly, {"--preset", "heavy"}), {"EGLL", "LFPG"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Open data and data files know no add-on scenery: --add-on-only over them alone ends with the
// reason, and the file is not written; where some airport is an add-on airport but the other
// filters leave none, the plain message stays.
TEST(AddOnOnlyTest, NothingAddOnIsAnErrorThatSaysWhy) {
  ScratchFolder folder;
  const auto db = MakeScenery(folder.path() / "little_navmap_msfs.sqlite", "msfs");
  const auto output = folder.path() / "out.txt";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string notWritten = QuotePath(output) + " was not written\n";
  const std::vector<Case> cases = {
      {Args(kOpenData, {"--add-on-only"}),
       "random-quorvel-import: no airport left to write (9 read, 0 passed the filters); "
       "--add-on-only: none of the 9 airports read comes from add-on scenery (OurAirports, "
       "apt.dat and data files know none); " +
           notWritten},
      {Args(kSimulator, {"--add-on-only", "--country", "FR"}),
       "random-quorvel-import: no airport left to write (11 read, 0 passed the filters); " +
           notWritten},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-q", "-o", output.string()};
    for (auto arg : c.args) {
      args.push_back(arg == "{msfs}" ? db.string() : arg);
    }
    const RunResult result = RunTool(args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(ExcludeListTest, ReadsCodesAndReportsLinesThatAreNotOneCode) {
  ScratchFolder folder;
  const auto list = folder.Write("flown.txt",
                                 "\xEF\xBB\xBF"
                                 "egll\r\n"
                                 "# a comment line\r\n"
                                 "\r\n"
                                 "\tLFPG  # trailing comment\r\n"
                                 "EGKK EGLC\r\n"
                                 "KJFK,KLGA\n"
                                 "   \n"
                                 "eddf");
  std::ostringstream reports;
  Diagnostics diagnostics(&reports);
  const auto codes = ReadExcludeList(list, diagnostics);
  EXPECT_EQ(codes, (std::unordered_set<std::string>{"EGLL", "LFPG", "EDDF"}));
  EXPECT_EQ(reports.str(),
            QuotePath(list) + ", line 5: \"EGKK EGLC\" is not one airport code; row skipped\n" +
                QuotePath(list) + ", line 6: \"KJFK,KLGA\" is not one airport code; row skipped\n");
  EXPECT_EQ(diagnostics.skippedRows(), 2);
}

TEST(PilotFilterHelpTest, ExplainsTheNewSourceEveryFilterAndEveryPreset) {
  const std::string help = HelpText();
  for (const char* option : {"--little-navmap", "--towered-only", "--exclude-list", "--preset",
                             "--any-surface", "little_navmap_msfs.sqlite"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The help text spells out each preset's filters; they must be the ones applied.
  const auto block = help.find("--preset NAME");
  ASSERT_NE(block, std::string::npos);
  const auto& presets = Presets();
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const Preset& preset = presets[i];
    SCOPED_TRACE(preset.name);
    const auto at = help.find("  " + preset.name + " ", block);
    ASSERT_NE(at, std::string::npos);
    const auto end = i + 1 < presets.size() ? help.find("  " + presets[i + 1].name + " ", at)
                                            : help.find("(every preset", at);
    ASSERT_NE(end, std::string::npos);
    const std::string text = help.substr(at, end - at);
    const std::string length = "--min-runway-ft " + WholeNumber(preset.minRunwayFt);
    const auto lengthAt = text.find(length);
    ASSERT_NE(lengthAt, std::string::npos) << text;
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(text[lengthAt + length.size()])));
    EXPECT_EQ(text.find("--hard-only") != std::string::npos, preset.hardOnly) << text;
    for (const auto& type : preset.types) {
      if (type != "land_airport") {
        EXPECT_NE(text.find(type), std::string::npos) << type;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::importer
