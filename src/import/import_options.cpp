// SPDX-License-Identifier: GPL-2.0-or-later
// The command line read into options and checked, option by option against the source table.
#include "import/import_options.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "import/base/text_encoding.h"
#include "import/filter_table.h"
#include "import/filters/presets.h"
#include "import/source_table.h"

namespace quorvel::importer {
namespace {

const SourceKind* FindSource(std::string_view option) {
  for (const SourceKind* source : SourceKinds()) {
    if (source->option == option) {
      return source;
    }
  }
  return nullptr;
}

// Sources are read and merged in the table's order, whatever the order on the command line.
void SortByTable(std::vector<GivenSource>& sources) {
  const auto table = SourceKinds();
  auto rank = [&](const GivenSource& given) {
    return std::find(table.begin(), table.end(), given.kind) - table.begin();
  };
  std::stable_sort(sources.begin(), sources.end(),
                   [&](const GivenSource& a, const GivenSource& b) { return rank(a) < rank(b); });
}

// One option of the command line, with the value that follows it or is given after "=".
class OptionArgument final : public OptionValue {
 public:
  OptionArgument(const std::vector<std::string>& args, std::size_t& i) : m_args(args), m_i(i) {
    m_name = args[i];
    if (m_name.starts_with("--")) {
      if (const auto eq = m_name.find('='); eq != std::string::npos) {
        m_inlineValue = m_name.substr(eq + 1);
        m_name.erase(eq);
      }
    }
  }

  const std::string& name() const override { return m_name; }
  bool Is(std::string_view option) const { return m_name == option; }

  std::string Value() override {
    if (m_inlineValue) {
      return *m_inlineValue;
    }
    if (m_i + 1 >= m_args.size()) {
      throw UsageError(m_name + " needs a value");
    }
    return m_args[++m_i];
  }
  // File names arrive as UTF-8 on every system.
  std::filesystem::path PathValue() override { return PathFromText(Value()); }
  void Flag() const override {
    if (m_inlineValue) {
      throw UsageError(m_name + " takes no value");
    }
  }

 private:
  const std::vector<std::string>& m_args;
  std::size_t& m_i;
  std::string m_name;
  std::optional<std::string> m_inlineValue;
};

// Whether a row of the table has `option` as its further option.
bool IsExtraOption(std::string_view option) {
  const auto table = SourceKinds();
  return !option.empty() && std::any_of(table.begin(), table.end(), [&](const SourceKind* source) {
    return source->extraOption == option;
  });
}

// The options of the source table; given twice, the last one counts, unless the row is
// repeatable. Their further options may be given several times, and all count.
bool TakeSourceOption(OptionArgument& option, ImportOptions& options) {
  if (IsExtraOption(option.name())) {
    options.extraPaths[option.name()].push_back(option.PathValue());
    return true;
  }
  const SourceKind* source = FindSource(option.name());
  if (source == nullptr) {
    return false;
  }
  GivenSource given{source, option.PathValue()};
  auto it = std::find_if(options.sources.begin(), options.sources.end(),
                         [&](const GivenSource& other) { return other.kind == source; });
  if (it != options.sources.end() && source->repeatable) {
    options.extraPaths[option.name()].push_back(std::move(given.path));
  } else if (it != options.sources.end()) {
    *it = std::move(given);
  } else {
    options.sources.push_back(std::move(given));
  }
  return true;
}

// The options of the filter table.
bool TakeFilterOption(OptionArgument& option, ImportOptions& options) {
  const FilterRow* row = FindFilter(option.name());
  if (row == nullptr) {
    return false;
  }
  row->take(option, options);
  return true;
}

bool TakeOtherOption(OptionArgument& option, ImportOptions& options) {
  if (option.Is("-h") || option.Is("--help")) {
    option.Flag();
    options.help = true;
  } else if (option.Is("--find-simulators")) {
    option.Flag();
    options.findSimulators = true;
  } else if (option.Is("-o") || option.Is("--output")) {
    options.output = option.PathValue();
  } else if (option.Is("--airspace")) {
    options.airspace = option.PathValue();
  } else if (option.Is("--stats")) {
    option.Flag();
    options.stats = true;
  } else if (option.Is("--progress") || option.Is("--no-progress")) {
    option.Flag();
    options.progress = option.Is("--progress");
  } else if (option.Is("-q") || option.Is("--quiet")) {
    option.Flag();
    options.quiet = true;
  } else {
    return false;
  }
  return true;
}

// What the options ask must make sense together.
void CheckUsage(ImportOptions& options) {
  for (const auto& entry : options.extraPaths) {
    // No structured binding: clang 14 cannot capture one in the lambda below.
    const std::string& extra = entry.first;
    const bool used =
        std::any_of(options.sources.begin(), options.sources.end(),
                    [&](const GivenSource& given) { return ExtraPathsKey(*given.kind) == extra; });
    std::string owners;
    bool givenOnce = false;
    for (const SourceKind* source : SourceKinds()) {
      if (source->extraOption == extra) {
        owners += (owners.empty() ? "" : " or ") + std::string(source->option);
        givenOnce = givenOnce || source->extraGivenOnce;
      }
    }
    if (!used) {
      throw UsageError(extra + " goes with " + owners + ": give one of them as well");
    }
    if (givenOnce && entry.second.size() > 1) {
      throw UsageError(extra + " names one file: give it once only");
    }
    const auto users = std::count_if(
        options.sources.begin(), options.sources.end(),
        [&](const GivenSource& given) { return ExtraPathsKey(*given.kind) == extra; });
    if (givenOnce && users > 1) {
      throw UsageError(extra + " belongs to one simulator: give only one of " + owners +
                       " with it");
    }
  }
  if (options.sources.empty()) {
    throw UsageError("give at least one source: " + SourceOptionList());
  }
  SortByTable(options.sources);
  if (!options.output) {
    throw UsageError("give the file to write with --output FILE");
  }
  if (options.nmGiven && !options.filters.near) {
    throw UsageError("--min-nm and --max-nm measure from --near: give --near as well");
  }
  if (options.filters.maxNm && *options.filters.maxNm < options.filters.minNm) {
    throw UsageError("--max-nm is smaller than --min-nm");
  }
  for (const auto& type : options.filters.types) {
    if (AsciiLower(type) == "closed") {
      throw UsageError("closed airports are always left out; --types cannot ask for them");
    }
  }
}

ImportOptions ParseArguments(const std::vector<std::string>& args) {
  ImportOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    OptionArgument option(args, i);
    if (!TakeOtherOption(option, options) && !TakeSourceOption(option, options) &&
        !TakeFilterOption(option, options)) {
      throw UsageError("unknown option \"" + args[i] + "\"");
    }
  }
  if (options.help) {
    return options;
  }
  if (options.findSimulators) {
    if (!options.sources.empty() || options.output) {
      throw UsageError("--find-simulators only lists what it finds: give it alone");
    }
    return options;
  }
  CheckUsage(options);
  if (options.preset != nullptr) {
    ApplyPreset(*options.preset, options.given, options.filters);
  }
  return options;
}

}  // namespace

std::variant<ImportOptions, CommandLineError> ParseImportOptions(
    const std::vector<std::string>& args) {
  try {
    return ParseArguments(args);
  } catch (const UsageError& error) {
    return CommandLineError{error.what()};
  }
}

}  // namespace quorvel::importer
