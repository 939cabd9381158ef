// SPDX-License-Identifier: GPL-2.0-or-later
// The filters applied to airports held in memory count exactly the airports the import writes, and
// a read's progress lines turn into steps and stop the read when it is cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <variant>

#include "import/airport_selection.h"
#include "import/base/diagnostics.h"
#include "import/base/input_file.h"
#include "import/filters/exclude_list.h"
#include "import/import_options.h"
#include "import/import_run.h"
#include "import/read_progress.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::Fixture;
using test::ScratchFolder;

ImportOptions Parse(const std::vector<std::string>& args) {
  auto parsed = ParseImportOptions(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<ImportOptions>(parsed);
}

struct FilterCase {
  const char* name;
  std::vector<std::string> filters;
  bool anyWritten = true;
};

class SelectionCountTest : public ::testing::TestWithParam<FilterCase> {};

// For each set of filters, the count of the selection is the number of records the tool writes
// from the same sources: the window shows this count before it writes.
TEST_P(SelectionCountTest, CountsWhatTheToolWrites) {
  const ScratchFolder folder;
  std::vector<std::string> args = {"--ourairports", Fixture("ourairports").string(), "--apt-dat",
                                   Fixture("apt.dat").string()};
  args.insert(args.end(), GetParam().filters.begin(), GetParam().filters.end());
  const auto output = folder.path() / "out.txt";
  args.insert(args.end(), {"--output", output.string()});

  const test::RunResult run = test::RunTool(args);
  const std::size_t written = run.status == 1 ? 0 : test::WrittenHeaders(output).size();
  ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;

  ImportOptions options = Parse(args);
  Diagnostics diagnostics(nullptr);
  std::ostringstream out;
  ImportRead read = ReadImport(options, diagnostics, nullptr, out);
  if (options.excludeList) {
    options.filters.excludedCodes = ReadExcludeList(*options.excludeList, diagnostics);
  }
  AirportSelection selection(std::move(read.airports));
  selection.SetFilters(options.filters);
  EXPECT_EQ(selection.writtenCount(), written) << run.out << run.err;
  EXPECT_EQ(written > 0, GetParam().anyWritten) << run.out << run.err;
  EXPECT_GE(selection.passingCount(), selection.writtenCount());
  EXPECT_EQ(selection.Passing().size(), selection.passingCount());
}

INSTANTIATE_TEST_SUITE_P(
    Filters, SelectionCountTest,
    ::testing::Values(FilterCase{"None", {}},
                      FilterCase{"Types", {"--types", "large_airport,land_airport"}},
                      FilterCase{"Country", {"--country", "United Kingdom"}},
                      FilterCase{"ExcludedCountry", {"--exclude-country", "GB,US"}},
                      FilterCase{"HardRunway", {"--min-runway-ft", "5000", "--hard-only"}},
                      FilterCase{"ParkingAndTower", {"--with-parking", "--towered-only"}},
                      FilterCase{"ExcludeList", {"--exclude-list", Fixture("flown.txt").string()}},
                      FilterCase{"Preset", {"--preset", "jet"}},
                      FilterCase{
                          "PresetUndone",
                          {"--preset", "turboprop", "--any-surface", "--min-runway-ft", "0"}},
                      FilterCase{"Band", {"--near", "EGLL", "--min-nm", "100", "--max-nm", "300"}},
                      FilterCase{"Position", {"--near", "51.47,-0.46", "--max-nm", "0.5"}},
                      FilterCase{"NothingPasses", {"--near", "EGLL", "--min-nm", "12000"}, false},
                      // The open data knows no add-on scenery.
                      FilterCase{"AddOnOnlyOverOpenData", {"--add-on-only"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A new centre measures again; a change of the other filters keeps the distances.
TEST(AirportSelectionTest, DistancesFollowTheCentre) {
  Airport near;
  near.code = "NEAR";
  near.latitude = 51.0;
  near.longitude = 0.0;
  Airport far = near;
  far.code = "FAR";
  far.latitude = 52.0;
  Airport nowhere;
  nowhere.code = "NOPOS";
  AirportSelection selection({near, far, nowhere});

  EXPECT_FALSE(selection.DistanceNm(0));
  Filters filters;
  filters.near = "NEAR";
  selection.SetFilters(filters);
  ASSERT_TRUE(selection.DistanceNm(1));
  EXPECT_NEAR(*selection.DistanceNm(1), 60.0, 0.2);
  EXPECT_FALSE(selection.DistanceNm(2));
  EXPECT_EQ(selection.passingCount(), 2U);  // no position: no distance, left out

  filters.near = "FAR";
  filters.maxNm = 30;
  selection.SetFilters(filters);
  EXPECT_NEAR(*selection.DistanceNm(0), 60.0, 0.2);
  EXPECT_EQ(selection.passingCount(), 1U);
  // Nothing here is written: no elevation, no runway.
  EXPECT_EQ(selection.writtenCount(), 0U);
}

// An unknown centre is refused in the tool's words, and the selection stays as it was.
TEST(AirportSelectionTest, UnknownCentreKeepsTheSelection) {
  Airport airport;
  airport.code = "AAAA";
  airport.latitude = 1;
  airport.longitude = 2;
  AirportSelection selection({airport});
  Filters filters;
  filters.near = "ZZZZ";
  try {
    selection.SetFilters(filters);
    FAIL() << "no error";
  } catch (const ImportError& error) {
    EXPECT_STREQ(error.what(),
                 "--near \"ZZZZ\": no airport with that code in the input, and not a position "
                 "\"latitude,longitude\" in decimal degrees");
  }
  EXPECT_EQ(selection.passingCount(), 1U);
  EXPECT_FALSE(selection.centre());
}

struct LineCase {
  const char* line;
  const char* text;
  double fraction;  // below 0: none
};

TEST(ReadProgressTest, LinesTurnIntoSteps) {
  const LineCase cases[] = {
      {"Reading apt.dat.gz: 42%", "Reading apt.dat.gz: 42%", 0.42},
      {"Reading apt.dat.gz: done", "Reading apt.dat.gz: done", 1.0},
      {"Reading Custom Scenery/KSEA Demo/ (12 of 50 packs)   ",
       "Reading Custom Scenery/KSEA Demo/ (12 of 50 packs)", 0.24},
      {"Reading (3 of 0 packs)", "Reading (3 of 0 packs)", -1},
      {"Merging", "Merging", -1},
  };
  for (const auto& c : cases) {
    const ReadStep step = ParseProgressLine(c.line);
    EXPECT_EQ(step.text, c.text) << c.line;
    if (c.fraction < 0) {
      EXPECT_FALSE(step.fraction) << c.line;
    } else {
      ASSERT_TRUE(step.fraction) << c.line;
      EXPECT_NEAR(*step.fraction, c.fraction, 1e-9) << c.line;
    }
  }
}

// The steps as a reader draws them: lines over each other with "\r", one a step.
TEST(ReadProgressTest, StreamReportsEachLineOnce) {
  std::atomic<bool> cancel{false};
  std::vector<std::string> steps;
  ProgressLineStream stream([&](const ReadStep& step) { steps.push_back(step.text); }, cancel);
  stream << "\rReading a: 1%" << std::flush << "\rReading a: 2%" << std::flush
         << "\rReading a: done\n"
         << std::flush;
  EXPECT_EQ(steps, (std::vector<std::string>{"Reading a: 1%", "Reading a: 2%", "Reading a: done"}));
}

// A cancelled read stops at its next progress line, through a real reader: the import's own
// error handling does not take it for a damaged file.
TEST(ReadProgressTest, CancelStopsTheReadAtItsNextLine) {
  std::atomic<bool> cancel{false};
  int steps = 0;
  ProgressLineStream stream(
      [&](const ReadStep&) {
        ++steps;
        cancel = true;
      },
      cancel);
  const ScratchFolder folder;
  // More than the size from which the readers draw their progress.
  std::string big = "I\n1100 Generated\n\n";
  for (int i = 0; i < 40000; ++i) {
    big += "1 10 0 0 A" + std::to_string(i) + " Field " + std::to_string(i) + "\n";
    big += "100 30 1 0 0 0 0 0 09 51.0 0.0 0 0 0 0 0 0 27 51.0 0.01 0 0 0 0 0 0\n";
  }
  big += "99\n";
  const auto file = folder.Write("apt.dat", big);
  ImportOptions options = Parse({"--apt-dat", file.string(), "--output", "-"});
  Diagnostics diagnostics(nullptr);
  std::ostringstream out;
  EXPECT_THROW(ReadImport(options, diagnostics, &stream, out), ImportCancelled);
  EXPECT_EQ(steps, 1);
}

// One percent of a large file may take long to read: a cancel is heard at the reader's next
// update, also when the percent drawn stays the same.
TEST(ReadProgressTest, CancelIsHeardWithoutANewPercent) {
  std::atomic<bool> cancel{false};
  int steps = 0;
  ProgressLineStream stream([&](const ReadStep&) { ++steps; }, cancel);
  ProgressLine line(&stream, "Reading apt.dat");
  line.Update(0.421);
  const int drawn = steps;
  cancel = true;
  EXPECT_THROW(line.Update(0.422), ImportCancelled);
  EXPECT_EQ(steps, drawn);
}

}  // namespace
}  // namespace quorvel::importer
