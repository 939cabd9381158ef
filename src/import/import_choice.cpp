// SPDX-License-Identifier: GPL-2.0-or-later
// A choice as the tool's arguments and as a command; its check is the command line's own.
#include "import/import_choice.h"

#include <charconv>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "airport_data/data_file_error.h"
#include "import/base/shell_words.h"
#include "import/filters/presets.h"
#include "import/import_options.h"
#include "import/sources/source.h"

namespace quorvel::importer {
namespace {

// The shortest text that the tool reads back as the same double. Fixed notation, because the
// tool takes no exponent. A NaN or infinity comes out as "nan" or "inf", which the tool refuses
// in its own words.
std::string NumberText(double value) {
  // The longest is a sign and 309 whole digits, or "-0." and 323 zeros before at most 17 digits.
  char text[400];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (error != std::errc()) {
    throw std::length_error("no room to write the number " + std::to_string(value));
  }
  return std::string(text, end);
}

std::string JoinedList(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    list += (i == 0 ? "" : ",") + items[i];
  }
  return list;
}

}  // namespace

std::vector<std::string> ImportChoice::Arguments() const {
  std::vector<std::string> args;
  auto add = [&](std::string_view option, std::string value) {
    args.emplace_back(option);
    args.push_back(std::move(value));
  };
  auto addList = [&](std::string_view option, const std::vector<std::string>& items) {
    if (!items.empty()) {
      add(option, JoinedList(items));
    }
  };
  for (const ChosenSource& source : sources) {
    // A row not yet picked in the window gives no option, as no row at all would.
    if (source.kind != nullptr) {
      add(source.kind->option, PathText(source.path));
    }
  }
  for (const auto& [option, paths] : extraPaths) {
    for (const auto& path : paths) {
      add(option, PathText(path));
    }
  }
  addList("--types", types);
  addList("--country", countries);
  addList("--exclude-country", excludedCountries);
  if (minRunwayFt) {
    add("--min-runway-ft", NumberText(*minRunwayFt));
  }
  if (hardOnly) {
    args.emplace_back(*hardOnly ? "--hard-only" : "--any-surface");
  }
  if (withParking) {
    args.emplace_back("--with-parking");
  }
  if (toweredOnly) {
    args.emplace_back("--towered-only");
  }
  if (excludeList) {
    add("--exclude-list", PathText(*excludeList));
  }
  if (preset != nullptr) {
    add("--preset", preset->name);
  }
  if (near) {
    add("--near", *near);
  }
  if (minNm) {
    add("--min-nm", NumberText(*minNm));
  }
  if (maxNm) {
    add("--max-nm", NumberText(*maxNm));
  }
  if (airspace) {
    add("--airspace", PathText(*airspace));
  }
  if (stats) {
    args.emplace_back("--stats");
  }
  if (progress) {
    args.emplace_back(*progress ? "--progress" : "--no-progress");
  }
  if (quiet) {
    args.emplace_back("--quiet");
  }
  if (output) {
    add("--output", PathText(*output));
  }
  return args;
}

std::string ImportChoice::Command(Shell shell, std::string_view program) const {
  const auto word = shell == Shell::Cmd ? CmdWord : ShellWord;
  std::string command = word(program);
  for (const auto& arg : Arguments()) {
    command += ' ';
    command += word(arg);
  }
  return command;
}

std::optional<std::string> ImportChoice::Problem() const {
  auto parsed = ParseImportOptions(Arguments());
  if (auto* error = std::get_if<CommandLineError>(&parsed)) {
    return std::move(error->message);
  }
  return std::nullopt;
}

}  // namespace quorvel::importer
