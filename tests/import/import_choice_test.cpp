// SPDX-License-Identifier: GPL-2.0-or-later
// A choice made in the window must be exactly a command line of the tool: each control as its
// option, the shown command as the same words, a refusal in the tool's own words.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "airport_data/data_file_error.h"
#include "import/import_choice.h"
#include "import/import_options.h"
#include "import/source_table.h"
#include "import/sources/apt_dat/apt_dat_import.h"
#include "import/sources/ourairports/ourairports_import.h"
#include "import/sources/x_plane/x_plane_installation.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::RunResult;
using test::RunTool;

// File names are UTF-8 text in the window as on the command line.
std::filesystem::path P(std::string_view text) {
  return PathFromText(text);
}

// Whatever a case adds is checked against a choice the tool takes as it is.
ImportChoice BaseChoice() {
  ImportChoice choice;
  choice.sources.push_back({&AptDatSource(), P("apt.dat.gz")});
  choice.output = P("out.txt");
  return choice;
}
const std::vector<std::string> kBaseArguments = {"--apt-dat", "apt.dat.gz", "--output", "out.txt"};

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The options the tool reads from `args`; fails the test when it refuses them.
ImportOptions Parsed(const std::vector<std::string>& args) {
  auto parsed = ParseImportOptions(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    ADD_FAILURE() << "refused: " << error->message;
    return {};
  }
  return std::get<ImportOptions>(parsed);
}

struct ControlCase {
  const char* label;
  std::function<void(ImportChoice&)> set;
  // Added to kBaseArguments; written as a user might type them, not as Arguments() spells them.
  std::vector<std::string> args;
};

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.label;
}

class ImportChoiceControlTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ImportChoiceControlTest, GivesTheOptionsOfTheCommandLine) {
  ImportChoice choice = BaseChoice();
  GetParam().set(choice);
  const ImportOptions fromChoice = Parsed(choice.Arguments());
  EXPECT_EQ(fromChoice, Parsed(Joined(kBaseArguments, GetParam().args)));
  // A control that gives no option at all would pass the comparison above on its own.
  EXPECT_NE(fromChoice, Parsed(kBaseArguments));
  EXPECT_EQ(choice.Problem(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportChoiceControlTest,
    ::testing::Values(
        ControlCase{"FurtherSourceFolders",
                    [](ImportChoice& c) {
                      c.extraPaths["--flightgear-scenery"] = {P("TerraSync"),
                                                              P("Zürich 東京/Custom Scenery")};
                    },
                    {"--flightgear-scenery=TerraSync", "--flightgear-scenery",
                     "Zürich 東京/Custom Scenery"}},
        ControlCase{"Types",
                    [](ImportChoice& c) {
                      c.SetList("--types", {"small_airport", "heliport"});
                    },
                    {"--types", "small_airport", "--types", "heliport"}},
        ControlCase{"Countries",
                    [](ImportChoice& c) {
                      c.SetList("--country", {"CH", "Côte d'Ivoire"});
                    },
                    {"--country", "CH, Côte d'Ivoire"}},
        ControlCase{"ExcludedCountries",
                    [](ImportChoice& c) {
                      c.SetList("--exclude-country", {"US", "CAN"});
                    },
                    {"--exclude-country=US,CAN"}},
        ControlCase{"MinimumRunway",
                    [](ImportChoice& c) { c.SetNumber("--min-runway-ft", 1500.5); },
                    {"--min-runway-ft", "1500.50"}},
        ControlCase{"NoMinimumRunway",
                    [](ImportChoice& c) { c.SetNumber("--min-runway-ft", 0); },
                    {"--min-runway-ft", "0"}},
        ControlCase{"MinimumRunwayKeepsEveryDigit",
                    [](ImportChoice& c) { c.SetNumber("--min-runway-ft", 0.1 + 0.2); },
                    {"--min-runway-ft", "0.30000000000000004"}},
        ControlCase{"HugeMinimumRunway",
                    [](ImportChoice& c) { c.SetNumber("--min-runway-ft", 1e22); },
                    {"--min-runway-ft", "10000000000000000000000"}},
        ControlCase{"HardOnly", [](ImportChoice& c) { c.SetFlag("--hard-only"); }, {"--hard-only"}},
        ControlCase{
            "AnySurface", [](ImportChoice& c) { c.SetFlag("--any-surface"); }, {"--any-surface"}},
        ControlCase{"AnySurfaceUndoesThePresets",
                    [](ImportChoice& c) {
                      c.filters["--preset"] = "heavy";
                      c.SetFlag("--any-surface");
                    },
                    {"--any-surface", "--preset", "heavy"}},
        ControlCase{"WithParking",
                    [](ImportChoice& c) { c.SetFlag("--with-parking"); },
                    {"--with-parking"}},
        ControlCase{"ToweredOnly",
                    [](ImportChoice& c) { c.SetFlag("--towered-only"); },
                    {"--towered-only"}},
        ControlCase{"ExcludeList",
                    [](ImportChoice& c) { c.filters["--exclude-list"] = "Zürich 東京/flown.txt"; },
                    {"--exclude-list", "Zürich 東京/flown.txt"}},
        ControlCase{
            "Preset", [](ImportChoice& c) { c.filters["--preset"] = "jet"; }, {"--preset=JET"}},
        ControlCase{"NearAnAirport",
                    [](ImportChoice& c) { c.filters["--near"] = "EGLL"; },
                    {"--near", "EGLL"}},
        ControlCase{"NearASouthernPosition",
                    [](ImportChoice& c) { c.filters["--near"] = "-33.9461,151.1772"; },
                    {"--near=-33.9461,151.1772"}},
        ControlCase{"MinimumDistance",
                    [](ImportChoice& c) {
                      c.filters["--near"] = "EGLL";
                      c.SetNumber("--min-nm", 150);
                    },
                    {"--min-nm", "150", "--near", "EGLL"}},
        ControlCase{"MaximumDistance",
                    [](ImportChoice& c) {
                      c.filters["--near"] = "KSEA";
                      c.SetNumber("--max-nm", 0.25);
                    },
                    {"--near", "KSEA", "--max-nm", ".25"}},
        ControlCase{"Airspace",
                    [](ImportChoice& c) { c.airspace = P("classes $HOME.csv"); },
                    {"--airspace", "classes $HOME.csv"}},
        ControlCase{"Stats", [](ImportChoice& c) { c.stats = true; }, {"--stats"}},
        ControlCase{"Progress", [](ImportChoice& c) { c.progress = true; }, {"--progress"}},
        ControlCase{"NoProgress", [](ImportChoice& c) { c.progress = false; }, {"--no-progress"}},
        ControlCase{"Quiet", [](ImportChoice& c) { c.quiet = true; }, {"-q"}},
        // The last --output counts, so the case's one replaces the base's.
        ControlCase{"Output",
                    [](ImportChoice& c) { c.output = P("Zürich 東京/fs10 Airports.txt"); },
                    {"-o", "Zürich 東京/fs10 Airports.txt"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Every row of the table, so that a new source reaches the window without a change here.
TEST(ImportChoiceSourceTest, EachSourceGivesItsOptionAndPath) {
  for (const SourceKind* kind : SourceKinds()) {
    ImportChoice choice;
    choice.sources.push_back({kind, P("Zürich 東京/it's \"here\"")});
    choice.output = P("out.txt");
    const std::string option(kind->option);
    EXPECT_EQ(Parsed(choice.Arguments()),
              Parsed({option + "=Zürich 東京/it's \"here\"", "-o", "out.txt"}))
        << option;
  }
}

// The tool reads sources in the table's order, but the shown command keeps the user's.
TEST(ImportChoiceSourceTest, SourcesKeepTheirOrder) {
  ImportChoice choice;
  choice.sources = {{&XPlaneSource(), P("X-Plane 12")},
                    {&OurAirportsSource(), P("ourairports")},
                    {nullptr, P("not yet picked")}};
  choice.output = P("out.txt");
  EXPECT_EQ(choice.Arguments(),
            (std::vector<std::string>{"--x-plane", "X-Plane 12", "--ourairports", "ourairports",
                                      "--output", "out.txt"}));
}

struct ProblemCase {
  const char* label;
  std::function<void(ImportChoice&)> set;
  std::string message;
};

void PrintTo(const ProblemCase& c, std::ostream* os) {
  *os << c.label;
}

class ImportChoiceProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ImportChoiceProblemTest, SaysWhatTheToolSays) {
  ImportChoice choice = BaseChoice();
  GetParam().set(choice);
  EXPECT_EQ(choice.Problem(), GetParam().message);
  const auto parsed = ParseImportOptions(choice.Arguments());
  ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed));
  EXPECT_EQ(std::get<CommandLineError>(parsed).message, GetParam().message);
  const RunResult result = RunTool(choice.Arguments());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "random-quorvel-import: " + GetParam().message +
                            "\nTry \"random-quorvel-import --help\".\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportChoiceProblemTest,
    ::testing::Values(
        ProblemCase{"NoSource", [](ImportChoice& c) { c.sources.clear(); },
                    "give at least one source: --ourairports FOLDER, --apt-dat FILE, "
                    "--little-navmap FILE, --x-plane FOLDER, --flightgear FOLDER, --msfs FOLDER, "
                    "--fsx FOLDER, --prepar3d FOLDER, --bgl-scenery PATH and/or --data-file FILE"},
        ProblemCase{"SourceNotYetPicked",
                    [](ImportChoice& c) {
                      c.sources = {{nullptr, P("apt.dat")}};
                    },
                    "give at least one source: --ourairports FOLDER, --apt-dat FILE, "
                    "--little-navmap FILE, --x-plane FOLDER, --flightgear FOLDER, --msfs FOLDER, "
                    "--fsx FOLDER, --prepar3d FOLDER, --bgl-scenery PATH and/or --data-file FILE"},
        ProblemCase{"NoOutput", [](ImportChoice& c) { c.output.reset(); },
                    "give the file to write with --output FILE"},
        ProblemCase{"SceneryFoldersWithoutTheirSource",
                    [](ImportChoice& c) {
                      c.sources = {{&OurAirportsSource(), P("ourairports")}};
                      c.extraPaths["--flightgear-scenery"] = {P("TerraSync")};
                    },
                    "--flightgear-scenery goes with --apt-dat or --flightgear: give one of them "
                    "as well"},
        ProblemCase{"DistanceWithoutNear", [](ImportChoice& c) { c.SetNumber("--max-nm", 400); },
                    "--min-nm and --max-nm measure from --near: give --near as well"},
        ProblemCase{"RingInsideOut",
                    [](ImportChoice& c) {
                      c.filters["--near"] = "EGLL";
                      c.SetNumber("--min-nm", 10);
                      c.SetNumber("--max-nm", 5);
                    },
                    "--max-nm is smaller than --min-nm"},
        ProblemCase{"NegativeLength", [](ImportChoice& c) { c.SetNumber("--min-runway-ft", -5); },
                    "--min-runway-ft needs a number of 0 or more, not \"-5\""},
        ProblemCase{"NotANumber",
                    [](ImportChoice& c) {
                      c.filters["--near"] = "EGLL";
                      c.SetNumber("--min-nm", std::numeric_limits<double>::quiet_NaN());
                    },
                    "--min-nm needs a number of 0 or more, not \"nan\""},
        ProblemCase{"ClosedAirportsAreNeverWanted",
                    [](ImportChoice& c) {
                      c.SetList("--types", {"small_airport", "closed"});
                    },
                    "closed airports are always left out; --types cannot ask for them"}),
    [](const auto& info) { return std::string(info.param.label); });

#ifndef _WIN32
// The words a POSIX shell makes of `command`, each ended by a NUL so that a line break inside a
// word stays in it.
std::vector<std::string> ShellWords(const std::string& command) {
  const std::string script = "set -- " + command + "\nprintf '%s\\0' \"$@\"";
  FILE* pipe = popen(script.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot start /bin/sh";
    return {};
  }
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    bytes.append(buffer, n);
  }
  EXPECT_EQ(pclose(pipe), 0) << script;
  std::vector<std::string> words;
  for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
       start = end + 1) {
    words.push_back(bytes.substr(start, end - start));
  }
  return words;
}

TEST(ImportChoiceCommandTest, PosixShellGivesBackTheArguments) {
  const std::string program = "/opt/Random Quorvel/random-quorvel-import";
  for (const std::string text :
       {"plain/path", "Zürich 東京/fs10 Airports.txt", "it's \"quoted\"", "$HOME and ${PATH}",
        "back\\slash\\", "`date` $(date)", "a;b|c&d>e<f*g?h[i]~j#k!l", "tab\there", "line\nbreak",
        "-starts-with-a-dash", ""}) {
    ImportChoice choice;
    choice.sources.push_back({&XPlaneSource(), P(text)});
    choice.extraPaths["--flightgear-scenery"] = {P(text)};
    choice.SetList("--country", {text});
    choice.filters["--near"] = text;
    choice.output = P(text);
    const std::vector<std::string> args = choice.Arguments();
    EXPECT_EQ(ShellWords(choice.Command(Shell::Posix, program)), Joined({program}, args)) << text;
  }
}
#endif

// cmd.exe cannot be run here; these are the words it and the tool's reading of its command line
// turn back into the arguments (see CmdWord).
TEST(ImportChoiceCommandTest, CmdQuotesEachWordForItself) {
  ImportChoice choice;
  choice.sources.push_back({&XPlaneSource(), P("C:/X-Plane 12")});
  choice.filters["--near"] = "EGLL";
  choice.SetNumber("--max-nm", 400);
  choice.output = P(R"(C:\Users\Zoë\100% mine\fs10 Airports.txt)");
  EXPECT_EQ(
      choice.Command(Shell::Cmd, R"(C:\Program Files\Random Quorvel\random-quorvel-import.exe)"),
      R"("C:\Program Files\Random Quorvel\random-quorvel-import.exe" --x-plane "C:\X-Plane 12")"
      R"( --near EGLL --max-nm 400 --output "C:\Users\Zoë\100"^%" mine\fs10 Airports.txt")");
}

}  // namespace
}  // namespace quorvel::importer
