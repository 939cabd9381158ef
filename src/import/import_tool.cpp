// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line parsing and the import run.
#include "import/import_tool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>

#include "import/diagnostics.h"
#include "import/exclude_list.h"
#include "import/find_simulators/find_simulators.h"
#include "import/import_options.h"
#include "import/import_run.h"
#include "import/number_field.h"
#include "import/presets.h"
#include "import/selection.h"
#include "import/source_table.h"
#include "import/text_encoding.h"

namespace quorvel::import {
namespace {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void AppendList(std::vector<std::string>& list, const std::string& value) {
  std::size_t start = 0;
  for (;;) {
    const auto end = value.find(',', start);
    const std::string item(TrimBlanks(value.substr(start, end - start)));
    if (!item.empty()) {
      list.push_back(item);
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
}

double NonNegative(const std::string& option, const std::string& value) {
  const auto number = ParseNumber(value);
  if (!number || *number < 0) {
    throw UsageError(option + " needs a number of 0 or more, not \"" + value + "\"");
  }
  return *number;
}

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
class OptionArgument {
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

  const std::string& name() const { return m_name; }
  bool Is(std::string_view option) const { return m_name == option; }

  std::string Value() {
    if (m_inlineValue) {
      return *m_inlineValue;
    }
    if (m_i + 1 >= m_args.size()) {
      throw UsageError(m_name + " needs a value");
    }
    return m_args[++m_i];
  }
  // File names arrive as UTF-8 on every system.
  std::filesystem::path PathValue() { return PathFromText(Value()); }
  void Flag() const {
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

// The options of the source table; given twice, the last one counts. Their further options may
// be given several times, and all count.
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
  if (it != options.sources.end()) {
    *it = std::move(given);
  } else {
    options.sources.push_back(std::move(given));
  }
  return true;
}

bool TakeFilterOption(OptionArgument& option, ImportOptions& options) {
  Filters& filters = options.filters;
  if (option.Is("--types")) {
    AppendList(filters.types, option.Value());
    options.given.types = true;
  } else if (option.Is("--country")) {
    AppendList(filters.countries, option.Value());
  } else if (option.Is("--exclude-country")) {
    AppendList(filters.excludedCountries, option.Value());
  } else if (option.Is("--min-runway-ft")) {
    const double feet = NonNegative(option.name(), option.Value());
    filters.minRunwayFt = feet > 0 ? std::optional<double>(feet) : std::nullopt;
    options.given.minRunway = true;
  } else if (option.Is("--hard-only") || option.Is("--any-surface")) {
    option.Flag();
    filters.hardOnly = option.Is("--hard-only");
    options.given.surface = true;
  } else if (option.Is("--towered-only")) {
    option.Flag();
    filters.toweredOnly = true;
  } else if (option.Is("--exclude-list")) {
    options.excludeList = option.PathValue();
  } else if (option.Is("--preset")) {
    const std::string preset = option.Value();
    options.preset = FindPreset(preset);
    if (options.preset == nullptr) {
      throw UsageError("--preset is one of " + PresetNames() + ", not \"" + preset + "\"");
    }
  } else if (option.Is("--with-parking")) {
    option.Flag();
    filters.withParking = true;
  } else if (option.Is("--near")) {
    filters.near = option.Value();
  } else if (option.Is("--min-nm") || option.Is("--max-nm")) {
    const double nm = NonNegative(option.name(), option.Value());
    (option.Is("--min-nm") ? filters.minNm : filters.maxNm.emplace()) = nm;
    options.nmGiven = true;
  } else {
    return false;
  }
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
                    [&](const GivenSource& given) { return given.kind->extraOption == extra; });
    if (!used) {
      std::string owners;
      for (const SourceKind* source : SourceKinds()) {
        if (source->extraOption == extra) {
          owners += (owners.empty() ? "" : " or ") + std::string(source->option);
        }
      }
      throw UsageError(extra + " goes with " + owners + ": give one of them as well");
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

std::string HelpText() {
  return std::string(R"(Usage: random-quorvel-import [SOURCES] [FILTERS] --output FILE

Writes an airport data file for Random Quorvel ("fs10 Airports.txt": Windows-1252
text, CR LF line ends, one record per airport) from open airport data or from
the scenery of your own simulator.

Sources (at least one):
)" + SourcesHelp() + R"(
Output:
  -o, --output FILE     The data file to write. It is replaced only when the
                        import succeeds and at least one airport is written.

What goes into a record:
  Neither OurAirports nor apt.dat records an airspace class, so the class
  (header field 4) is derived by the first of these rules that applies:
    1. the class given for the airport's ICAO code by --airspace FILE, else
       one that a source records;
    2. B or C for the primary airports of the United States' Class B and
       Class C areas (the FAA's lists, built into the tool);
    3. D for any other airport with a control tower (a tower frequency in
       OurAirports, or apt.dat's tower flag or tower frequency);
    4. G for the rest.
  --airspace FILE       CSV rows "ICAO,class" (class one letter A to G) that
                        replace the derived class, e.g. from an authoritative
                        list. Bad rows are reported with file and line and
                        skipped.
  The approach frequencies (header field 5) are the distinct frequencies of
  approach control: OurAirports types APP, A/D, ARR, DIR, RDR, RADAR, TCA,
  GCA, PAR ... (the description decides where the type names no service) and
  apt.dat rows 55 and 1055; a frequency listed twice counts once.
  Closed runways and closed airports are left out, and so is an airport that
  is left without any runway.

Filters (an airport must pass all that are given):
  --types LIST          OurAirports types, comma-separated: large_airport,
                        medium_airport, small_airport, heliport, seaplane_base,
                        balloonport. Airports read from apt.dat or Little
                        Navmap alone have the type land_airport (or
                        seaplane_base, heliport). Default: all.
  --country LIST        Only these countries: ISO 3166 codes (two or three
                        letters) or English names, comma-separated; the
                        option may be repeated. Works with every source: a
                        country name a source gives is read as its code.
  --exclude-country LIST  Leave these countries out.
  --min-runway-ft N     Only airports with a runway (not a helipad) of at least
                        N feet; 0: no minimum.
  --hard-only           Only airports with a hard-surface runway (asphalt,
                        concrete, bitumen, paved ...); with --min-runway-ft that
                        runway must be long enough.
  --any-surface         Any runway surface will do (undoes a preset's
                        --hard-only).
  --with-parking        Only airports with at least one parking place.
  --towered-only        Only airports with a control tower (a tower frequency,
                        or apt.dat's tower flag).
  --exclude-list FILE   Leave out the airports listed in FILE, e.g. those
                        already flown: one code a line, "#" starts a comment,
                        blank lines are ignored.
  --preset NAME         Filters for an aircraft class; options given beside it
                        win, wherever they stand:
                          ga         --types small_airport,medium_airport
                                     --min-runway-ft 1500
                          turboprop  --types small_airport,medium_airport,
                                     large_airport --min-runway-ft 3000
                          jet        --types medium_airport,large_airport
                                     --min-runway-ft 5000 --hard-only
                          heavy      --types large_airport
                                     --min-runway-ft 8000 --hard-only
                        (every preset also takes land_airport: the airports
                        of apt.dat and Little Navmap, which have no size).
  --near WHERE          Measure distances from WHERE: an airport code of the
                        input (e.g. EGLL) or "LAT,LON" in decimal degrees.
  --min-nm N            Only airports at least N nautical miles from --near.
  --max-nm N            Only airports at most N nautical miles from --near.
  Closed airports and closed runways are always left out.

Other:
  --progress            Show the progress line even when standard error is not
                        a terminal (it is shown on a terminal by default).
  --no-progress         Never show it.
  -q, --quiet           Do not list skipped rows one by one (still counted).
  --stats               After the summary, print how many records and lines have
                        a value in each field, and which rule gave the airspace
                        classes (Markdown tables).
  --find-simulators     List the X-Plane installations, FlightGear data folders
                        and Little Navmap databases of this computer, each with
                        the command that imports it, and the folders that
                        could not be read. Reads only; given alone.
  -h, --help            Show this text.

Bad input rows are reported with file and line and skipped. At the end a
summary gives the airports, runway lines and parking lines written. A damaged
input file (a .gz cut off or failing its check, an apt.dat without its closing
"99" row, a CSV ending inside a quoted field, UTF-16 text) stops the import
with the file and line, and nothing is written. So do damaged X-Plane global
airports, a scenery_packs.ini that cannot be read and a missing or unreadable
folder. A damaged custom scenery pack and a ground network that cannot be used
are left out instead: each is named with file and line, the file is written
from the rest, and the exit status is 3.

Exit status: 0 written; 1 failed, nothing written; 2 wrong command line;
3 written, but an input named above was left out.

Example: the airports within 400 NM of London Heathrow that have parking places
  random-quorvel-import --ourairports ourairports --apt-dat apt.dat.gz \
      --near EGLL --max-nm 400 --with-parking --output "fs10 Airports.txt"
Example: jet destinations 150-400 NM from EGLL in your MSFS scenery, not yet
flown
  random-quorvel-import --little-navmap little_navmap_msfs.sqlite \
      --near EGLL --min-nm 150 --max-nm 400 --preset jet \
      --exclude-list flown.txt --output "fs10 Airports.txt"
Example: turboprop destinations 100-300 NM from KSEA in your X-Plane 12 with
its custom scenery
  random-quorvel-import --x-plane ~/"X-Plane 12" --near KSEA \
      --min-nm 100 --max-nm 300 --preset turboprop --output "fs10 Airports.txt"
Example: what this computer has, and the command for each
  random-quorvel-import --find-simulators
)");
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool errIsTerminal) {
  auto parsed = ParseImportOptions(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    err << "random-quorvel-import: " << error->message << "\n"
        << "Try \"random-quorvel-import --help\".\n";
    return 2;
  }
  ImportOptions& options = std::get<ImportOptions>(parsed);
  if (options.help) {
    out << HelpText();
    return 0;
  }
  if (options.findSimulators) {
    PrintSimulatorReport(out, FindSimulators(SimulatorSearch::FromEnvironment()));
    return 0;
  }
  std::ostream* progress = options.progress.value_or(errIsTerminal) ? &err : nullptr;
  Diagnostics diagnostics(options.quiet ? nullptr : &err);
  try {
    if (options.excludeList) {
      options.filters.excludedCodes = ReadExcludeList(*options.excludeList, diagnostics);
    }
    ImportRead read = ReadImport(options, diagnostics, progress, out);
    const std::size_t readCount = read.airports.size();
    std::vector<Airport> selected = ApplyFilters(std::move(read.airports), options.filters);
    return WriteImport(std::move(selected), readCount, read, options, diagnostics, out, err);
  } catch (const ImportError& error) {
    err << "random-quorvel-import: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    err << "random-quorvel-import: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace quorvel::import
