// SPDX-License-Identifier: GPL-2.0-or-later
// The table of every filter of the import: its option, how the command line reads it, its help
// text, and the control a window shows for it. The command line, its help, a window's choice and
// the window's filter panel are all made from it.
//
// Adding a filter:
//   1. Its field in Filters (import/filters/filters.h) and its test in AirportFilter (the same
//      folder), with cases in tests/import/pilot_filters_test.cpp.
//   2. Its row in FilterRows() (filter_table.cpp): option, argument, help text, the functions that
//      read its value into ImportOptions and give it back, and the kind, label and object name
//      of its control.
//   3. Nothing else: the command line, --help, ImportChoice and the window's FilterPanel follow
//      from the row (see CONTRIBUTING.md).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel::importer {

struct ImportOptions;

// A command line the tool refuses; its text is what the tool prints.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The option being read, with the value that follows it or is given after "=".
class OptionValue {
 public:
  virtual ~OptionValue() = default;
  virtual const std::string& name() const = 0;
  // The value; throws UsageError when there is none.
  virtual std::string Value() = 0;
  // The value as a path: file names arrive as UTF-8 on every system.
  virtual std::filesystem::path PathValue() = 0;
  // Throws UsageError when a value was given to an option that takes none.
  virtual void Flag() const = 0;
};

// The control of a filter in a window, and what it holds.
enum class FilterControl {
  Preset,       // a choice among Presets(), which fills in the types, runway and surface
  TypeList,     // a tick per AirportTypes() entry; none ticked: every type
  CountryList,  // a comma-separated list of countries, completed from ISO 3166
  Number,       // a whole number of `unit`; 0 gives no option
  Surface,      // any surface (the second option of the row, or nothing) or hard only
  Flag,         // a tick: the option or nothing
  File,         // a file chosen with the system's dialog
  Place,        // an airport code or "LAT,LON"
  Distance,     // a distance band from the Place: this row's number, 0 gives no option
};

struct FilterRow {
  std::string_view option = {};    // "--country"
  std::string_view argument = {};  // "LIST", "N", "FILE"; empty for a flag
  // The help text beside the option, one line per "\n", each at most kHelpWidth characters.
  std::string_view help = {};
  // Reads the option's value (if any) into `options`; throws UsageError for a value it refuses.
  void (*take)(OptionValue& value, ImportOptions& options) = nullptr;
  // What `options` hold for the row, as the value a choice gives it (empty for a flag that is
  // given); nothing where the option would not be given. With a preset applied, this is what
  // a window shows after the preset was chosen.
  std::optional<std::string> (*give)(const ImportOptions& options) = nullptr;
  FilterControl control = FilterControl::Flag;
  // The window's label for the control, with its mnemonic; empty where the row shares the
  // control of the row before it (--any-surface, --max-nm).
  std::string_view label = {};
  // The control's object name, for tests and accessibility. A file's control is three widgets:
  // the name is the stem of theirs (<name>Edit, <name>Button, <name>Clear).
  std::string_view objectName = {};
  std::string_view accessibleName = {};  // where the label alone would not say it
  std::string_view placeholder = {};     // the text an empty control shows
  std::string_view unit = {};            // after a number ("ft", "NM")
  int maximum = 0;                       // the largest number a control offers
  int step = 0;                          // a number control's step
  std::string_view zeroText = {};        // what a number control shows for 0 ("no minimum")
};

// Every filter in the order of the help text, which is the order a choice writes them in.
std::span<const FilterRow> FilterRows();

// The row of `option`; nullptr when no filter has it.
const FilterRow* FindFilter(std::string_view option);

// The "Filters" part of the help text.
std::string FiltersHelp();

}  // namespace quorvel::importer
