// SPDX-License-Identifier: GPL-2.0-or-later
// A choice as the tool's arguments and as a command; its check is the command line's own.
#include "import/import_choice.h"

#include <variant>

#include "airport_data/data_file_error.h"
#include "import/base/number_field.h"
#include "import/base/shell_words.h"
#include "import/base/text_encoding.h"
#include "import/filter_table.h"
#include "import/import_options.h"
#include "import/sources/source.h"

namespace quorvel::importer {

void ImportChoice::SetList(std::string_view option, const std::vector<std::string>& items) {
  if (items.empty()) {
    if (const auto given = filters.find(option); given != filters.end()) {
      filters.erase(given);
    }
    return;
  }
  filters.insert_or_assign(std::string(option), JoinedWithCommas(items));
}

void ImportChoice::SetNumber(std::string_view option, double value) {
  filters.insert_or_assign(std::string(option), ShortestNumberText(value));
}

void ImportChoice::SetFlag(std::string_view option) {
  filters.insert_or_assign(std::string(option), std::string());
}

std::vector<std::string> ImportChoice::Arguments() const {
  std::vector<std::string> args;
  auto add = [&](std::string_view option, std::string value) {
    args.emplace_back(option);
    args.push_back(std::move(value));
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
  for (const FilterRow& row : FilterRows()) {
    const auto value = filters.find(row.option);
    if (value == filters.end()) {
      continue;
    }
    args.emplace_back(row.option);
    if (!row.argument.empty()) {
      args.push_back(value->second);
    }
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
