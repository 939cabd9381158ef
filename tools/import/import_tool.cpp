// SPDX-License-Identifier: GPL-2.0-or-later
// Command-line parsing and the import run.
#include "import/import_tool.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// <windows.h> still defines these as nothing, and the filters have a member named `near`.
#undef near
#undef far
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <system_error>

#include "import/airspace.h"
#include "import/coverage.h"
#include "import/data_file_writer.h"
#include "import/diagnostics.h"
#include "import/exclude_list.h"
#include "import/merge.h"
#include "import/number_field.h"
#include "import/presets.h"
#include "import/runway_check.h"
#include "import/selection.h"
#include "import/source_table.h"
#include "import/text_encoding.h"

namespace quorvel::import {
namespace {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A source of the table with the path given to it.
struct GivenSource {
  const SourceKind* kind = nullptr;
  std::filesystem::path path;
};

struct Options {
  std::vector<GivenSource> sources;  // in the table's order, each source at most once
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> airspace;
  bool stats = false;
  std::optional<std::filesystem::path> excludeList;
  Filters filters;
  const Preset* preset = nullptr;
  GivenFilters given;
  bool nmGiven = false;
  std::optional<bool> progress;
  bool quiet = false;
  bool help = false;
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

Options ParseArguments(const std::vector<std::string>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    if (name.starts_with("--")) {
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inlineValue = name.substr(eq + 1);
        name.erase(eq);
      }
    }
    auto value = [&]() -> std::string {
      if (inlineValue) {
        return *inlineValue;
      }
      if (i + 1 >= args.size()) {
        throw UsageError(name + " needs a value");
      }
      return args[++i];
    };
    // File names arrive as UTF-8 on every system.
    auto pathValue = [&]() { return PathFromText(value()); };
    auto flag = [&]() {
      if (inlineValue) {
        throw UsageError(name + " takes no value");
      }
    };
    if (name == "-h" || name == "--help") {
      flag();
      options.help = true;
    } else if (const SourceKind* source = FindSource(name)) {
      GivenSource given{source, pathValue()};
      // Given twice, the last one counts.
      auto it = std::find_if(options.sources.begin(), options.sources.end(),
                             [&](const GivenSource& other) { return other.kind == source; });
      if (it != options.sources.end()) {
        *it = std::move(given);
      } else {
        options.sources.push_back(std::move(given));
      }
    } else if (name == "-o" || name == "--output") {
      options.output = pathValue();
    } else if (name == "--airspace") {
      options.airspace = pathValue();
    } else if (name == "--stats") {
      flag();
      options.stats = true;
    } else if (name == "--types") {
      AppendList(options.filters.types, value());
      options.given.types = true;
    } else if (name == "--country") {
      AppendList(options.filters.countries, value());
    } else if (name == "--exclude-country") {
      AppendList(options.filters.excludedCountries, value());
    } else if (name == "--min-runway-ft") {
      const double feet = NonNegative(name, value());
      options.filters.minRunwayFt = feet > 0 ? std::optional<double>(feet) : std::nullopt;
      options.given.minRunway = true;
    } else if (name == "--hard-only" || name == "--any-surface") {
      flag();
      options.filters.hardOnly = name == "--hard-only";
      options.given.surface = true;
    } else if (name == "--towered-only") {
      flag();
      options.filters.toweredOnly = true;
    } else if (name == "--exclude-list") {
      options.excludeList = pathValue();
    } else if (name == "--preset") {
      const std::string preset = value();
      options.preset = FindPreset(preset);
      if (options.preset == nullptr) {
        throw UsageError("--preset is one of " + PresetNames() + ", not \"" + preset + "\"");
      }
    } else if (name == "--with-parking") {
      flag();
      options.filters.withParking = true;
    } else if (name == "--near") {
      options.filters.near = value();
    } else if (name == "--min-nm") {
      options.filters.minNm = NonNegative(name, value());
      options.nmGiven = true;
    } else if (name == "--max-nm") {
      options.filters.maxNm = NonNegative(name, value());
      options.nmGiven = true;
    } else if (name == "--progress") {
      flag();
      options.progress = true;
    } else if (name == "--no-progress") {
      flag();
      options.progress = false;
    } else if (name == "-q" || name == "--quiet") {
      flag();
      options.quiet = true;
    } else {
      throw UsageError("unknown option \"" + args[i] + "\"");
    }
  }
  if (options.help) {
    return options;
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
  if (options.preset != nullptr) {
    ApplyPreset(*options.preset, options.given, options.filters);
  }
  return options;
}

// Puts `partial` in the place of `target` in one step, whether or not `target` exists: a reader
// sees the old file or the new one, never a half-written one.
void ReplaceWith(const std::filesystem::path& partial, const std::filesystem::path& target,
                 std::error_code& error) {
#ifdef _WIN32
  // A plain rename fails on Windows when the target exists; this call replaces it.
  if (MoveFileExW(partial.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    error.assign(static_cast<int>(GetLastError()), std::system_category());
  } else {
    error.clear();
  }
#else
  std::filesystem::rename(partial, target, error);
#endif
}

// The file a path leads to: a link is followed to its target, as the shell's ">" does. An
// installed program's data file is a link to a configuration file under /etc; renaming over the
// link would put the user's file where the next package upgrade puts its link back.
std::filesystem::path FollowLinks(std::filesystem::path path) {
  std::error_code error;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) {
      break;
    }
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// Writes beside the target first and renames at the end, so a failed run leaves an existing
// data file as it was.
WriteCounts WriteDataFile(const std::filesystem::path& output,
                          const std::vector<Airport>& airports) {
  const std::filesystem::path target = FollowLinks(output);
  std::filesystem::path partial = target;
  partial += ".partial";
  WriteCounts counts;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
      throw ImportError("cannot write " + QuotePath(partial));
    }
    counts = WriteRecords(out, airports);
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(partial);
      throw ImportError("writing " + QuotePath(partial) + " failed (disk full?)");
    }
  }
  std::error_code error;
  ReplaceWith(partial, target, error);
  if (error) {
    std::filesystem::remove(partial);
    throw ImportError("cannot replace " + QuotePath(target) + ": " + error.message());
  }
  return counts;
}

// Reads every given source in the table's order and brings their airports together: the open
// data sources merge into the first one given; where a simulator source is given, its airports
// are the ones written and the open data only fills what they lack.
std::vector<Airport> ReadSources(const std::vector<GivenSource>& sources, SourceContext& context,
                                 std::ostream& out) {
  std::optional<std::vector<Airport>> openData;
  std::optional<std::vector<Airport>> simulator;
  for (const GivenSource& source : sources) {
    SourceRead read = source.kind->read(source.path, context);
    for (const auto& line : read.summary) {
      out << line << "\n";
    }
    if (source.kind->role == SourceRole::Simulator) {
      if (!simulator) {
        simulator = std::move(read.airports);
      } else {
        AddMissingAirports(*simulator, std::move(read.airports));
      }
    } else if (!openData) {
      openData = std::move(read.airports);
    } else {
      const int matched = MergeOpenData(*openData, read.airports);
      out << matched << " of " << openData->size() << " airports found in "
          << QuotePath(source.path) << ".\n";
    }
  }
  if (!simulator) {
    return std::move(openData).value_or(std::vector<Airport>());
  }
  if (openData) {
    const int matched = FillFromOpenData(*simulator, *openData);
    out << matched << " of " << simulator->size()
        << " simulator airports found in the open data.\n";
  }
  return std::move(*simulator);
}

}  // namespace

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
  --country LIST        Only these countries: ISO 3166 codes or English names,
                        comma-separated; the option may be repeated.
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
  -h, --help            Show this text.

Bad input rows are reported with file and line and skipped. At the end a
summary gives the airports, runway lines and parking lines written. A damaged
input file (a .gz cut off or failing its check, an apt.dat without its closing
"99" row, a CSV ending inside a quoted field, UTF-16 text) stops the import
with the file and line, and nothing is written.

Example: the airports within 400 NM of London Heathrow that have parking places
  random-quorvel-import --ourairports ourairports --apt-dat apt.dat.gz \
      --near EGLL --max-nm 400 --with-parking --output "fs10 Airports.txt"
Example: jet destinations 150-400 NM from EGLL in your MSFS scenery, not yet
flown
  random-quorvel-import --little-navmap little_navmap_msfs.sqlite \
      --near EGLL --min-nm 150 --max-nm 400 --preset jet \
      --exclude-list flown.txt --output "fs10 Airports.txt"
)");
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool errIsTerminal) {
  Options options;
  try {
    options = ParseArguments(args);
  } catch (const UsageError& error) {
    err << "random-quorvel-import: " << error.what() << "\n"
        << "Try \"random-quorvel-import --help\".\n";
    return 2;
  }
  if (options.help) {
    out << HelpText();
    return 0;
  }
  std::ostream* progress = options.progress.value_or(errIsTerminal) ? &err : nullptr;
  Diagnostics diagnostics(options.quiet ? nullptr : &err);
  try {
    AirspaceOverrides overrides;
    if (options.airspace) {
      overrides = ReadAirspaceFile(*options.airspace, diagnostics);
    }
    if (options.excludeList) {
      options.filters.excludedCodes = ReadExcludeList(*options.excludeList, diagnostics);
    }
    SourceContext context{diagnostics, progress};
    std::vector<Airport> airports = ReadSources(options.sources, context, out);
    const std::size_t read = airports.size();
    auto selected = ApplyFilters(std::move(airports), options.filters);
    const std::size_t passed = selected.size();
    int withoutRunway = 0;
    auto ready = KeepAirportsWithRunways(PrepareForWriting(std::move(selected), diagnostics),
                                         diagnostics, withoutRunway);
    if (ready.empty()) {
      throw ImportError("no airport left to write (" + std::to_string(read) + " read, " +
                        std::to_string(passed) + " passed the filters); " +
                        QuotePath(*options.output) + " was not written");
    }
    const AirspaceTally airspace = AssignAirspaceClasses(ready, overrides);
    const WriteCounts counts = WriteDataFile(*options.output, ready);
    out << "Wrote " << counts.airports << " airports, " << counts.runways << " runway lines and "
        << counts.parking << " parking lines to " << QuotePath(*options.output) << ".\n"
        << read << " airports read, " << (read - passed) << " filtered out, " << withoutRunway
        << " left out without an open runway, " << (diagnostics.leftOut() - withoutRunway)
        << " for lack of position or elevation; " << diagnostics.skippedRows()
        << " input rows skipped.\n";
    if (options.airspace) {
      out << airspace[static_cast<std::size_t>(AirspaceRule::OverrideFile)]
          << " airports took their airspace class from the " << overrides.size() << " codes of "
          << QuotePath(*options.airspace) << ".\n";
    }
    if (options.stats) {
      out << "\n";
      PrintCoverage(out, MeasureCoverage(ready, airspace));
    }
    return 0;
  } catch (const ImportError& error) {
    err << "random-quorvel-import: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    err << "random-quorvel-import: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace quorvel::import
