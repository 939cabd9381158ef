// SPDX-License-Identifier: GPL-2.0-or-later
// The filter table drives the command line, its help and a window's choice: every row must be
// read by the command line, written back by a choice, named in the help, and have a control that
// a user can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "airport_data/data_file_error.h"
#include "import/command_line.h"
#include "import/filter_table.h"
#include "import/filters/presets.h"
#include "import/import_choice.h"
#include "import/import_options.h"
#include "import/sources/apt_dat/apt_dat_import.h"

namespace quorvel::importer {
namespace {

const std::vector<std::string> kBase = {"--apt-dat", "apt.dat", "--output", "out.txt"};

ImportOptions Parsed(std::vector<std::string> args) {
  auto parsed = ParseImportOptions(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    ADD_FAILURE() << "refused: " << error->message;
    return {};
  }
  return std::get<ImportOptions>(parsed);
}

// A value a user might give the row's control; empty for a flag.
std::string SampleValue(const FilterRow& row) {
  switch (row.control) {
    case FilterControl::Preset:
      return Presets().front().name;
    case FilterControl::TypeList:
      return "small_airport,heliport";
    case FilterControl::CountryList:
      return "GB, IE";
    case FilterControl::Number:
    case FilterControl::Distance:
      return "150";
    case FilterControl::File:
      return "flown.txt";
    case FilterControl::Place:
      return "EGLL";
    case FilterControl::Surface:
    case FilterControl::Flag:
      return {};
  }
  return {};
}

// Every row, so that a new filter is checked without a change here.
TEST(FilterTableTest, EachRowIsReadAndWrittenBackAsTheCommandLineGivesIt) {
  for (const FilterRow& row : FilterRows()) {
    SCOPED_TRACE(std::string(row.option));
    std::vector<std::string> base = kBase;
    ImportChoice choice;
    choice.sources.push_back({&AptDatSource(), PathFromText("apt.dat")});
    choice.output = PathFromText("out.txt");
    if (row.control == FilterControl::Distance) {
      // A distance is measured from a place.
      base.insert(base.end(), {"--near", "EGLL"});
      choice.filters["--near"] = "EGLL";
    }
    const std::string value = SampleValue(row);
    choice.filters[std::string(row.option)] = value;
    std::vector<std::string> typed = base;
    typed.emplace_back(row.option);
    if (!row.argument.empty()) {
      typed.push_back(value);
    }
    const ImportOptions fromChoice = Parsed(choice.Arguments());
    EXPECT_EQ(fromChoice, Parsed(typed));
    EXPECT_NE(fromChoice, Parsed(base)) << "the option changes nothing";
    EXPECT_EQ(choice.Problem(), std::nullopt);
    EXPECT_EQ(FindFilter(row.option), &row);

    // What every row gives back from the options is a choice of the same options: a window
    // that shows a remembered choice again shows what was chosen.
    ImportChoice back;
    back.sources = choice.sources;
    back.output = choice.output;
    for (const FilterRow& other : FilterRows()) {
      if (const auto given = other.give(fromChoice)) {
        back.filters[std::string(other.option)] = *given;
      }
    }
    // The filters in force; which of them the command line named itself may differ (a preset's
    // types come back as given).
    const ImportOptions shownAgain = Parsed(back.Arguments());
    EXPECT_EQ(shownAgain.filters, fromChoice.filters);
    EXPECT_EQ(shownAgain.preset, fromChoice.preset);
    EXPECT_EQ(shownAgain.excludeList, fromChoice.excludeList);
  }
}

TEST(FilterTableTest, HelpNamesEveryRowInTheTablesOrder) {
  const std::string help = HelpText();
  std::size_t previous = 0;
  for (const FilterRow& row : FilterRows()) {
    const std::string lead = "\n  " + std::string(row.option) +
                             (row.argument.empty() ? "" : " " + std::string(row.argument));
    const auto at = help.find(lead);
    ASSERT_NE(at, std::string::npos) << row.option;
    EXPECT_GT(at, previous) << row.option << " out of the table's order";
    previous = at;
  }
  for (const Preset& preset : Presets()) {
    EXPECT_NE(help.find("  " + preset.name + std::string(11 - preset.name.size(), ' ') + "--types"),
              std::string::npos)
        << preset.name;
    EXPECT_NE(help.find("--min-runway-ft " + std::to_string(static_cast<int>(preset.minRunwayFt))),
              std::string::npos)
        << preset.name;
  }
  // No line that the tables make runs past the 80th column.
  const std::string filters = FiltersHelp();
  for (std::size_t start = 0, end; (end = filters.find('\n', start)) != std::string::npos;
       start = end + 1) {
    EXPECT_LE(end - start, 80U) << filters.substr(start, end - start);
  }
}

// A window builds a control for each labelled row: each needs an object name of its own and a
// mnemonic no other filter control uses.
TEST(FilterTableTest, ControlsHaveTheirOwnNamesAndMnemonics) {
  std::set<std::string> names;
  std::set<char> mnemonics;
  for (const FilterRow& row : FilterRows()) {
    if (!row.objectName.empty()) {
      EXPECT_TRUE(names.insert(std::string(row.objectName)).second) << row.objectName;
    }
    const auto amp = row.label.find('&');
    if (amp != std::string_view::npos && amp + 1 < row.label.size()) {
      const char key =
          static_cast<char>(std::tolower(static_cast<unsigned char>(row.label[amp + 1])));
      EXPECT_TRUE(mnemonics.insert(key).second) << row.label;
    }
  }
}

}  // namespace
}  // namespace quorvel::importer
