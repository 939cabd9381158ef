// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the sources, and writing the airports that passed the filters.
#include "import/import_run.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// <windows.h> still defines these as nothing, and the filters have a member named `near`.
#undef near
#undef far
#endif

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <system_error>

#include "import/airport/country_by_position.h"
#include "import/airport/merge.h"
#include "import/base/diagnostics.h"
#include "import/filters/filters.h"
#include "import/import_options.h"
#include "import/sources/source.h"
#include "import/writing/coverage.h"
#include "import/writing/data_file_writer.h"
#include "import/writing/writable.h"

namespace quorvel::importer {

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

namespace {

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
// are the ones written, else those of a data file, else those of the open data, and each of
// these fills what the one before it lacks.
std::vector<Airport> ReadSources(const ImportOptions& options, SourceContext& context,
                                 std::vector<std::string>& leftOut, std::ostream& out) {
  const std::vector<GivenSource>& sources = options.sources;
  std::optional<std::vector<Airport>> openData;
  std::optional<std::vector<Airport>> dataFile;
  std::optional<std::vector<Airport>> simulator;
  for (const GivenSource& source : sources) {
    const std::string_view key = ExtraPathsKey(*source.kind);
    const auto extra = options.extraPaths.find(key);
    context.extraPaths = extra != options.extraPaths.end() && !key.empty()
                             ? extra->second
                             : std::vector<std::filesystem::path>();
    SourceRead read = source.kind->read(source.path, context);
    leftOut.insert(leftOut.end(), read.leftOut.begin(), read.leftOut.end());
    for (const auto& line : read.summary) {
      out << line << "\n";
    }
    switch (source.kind->role) {
      case SourceRole::Simulator:
        if (!simulator) {
          simulator = std::move(read.airports);
        } else {
          AddMissingAirports(*simulator, std::move(read.airports));
        }
        break;
      case SourceRole::DataFile:
        // Given once at most, as every source.
        dataFile = std::move(read.airports);
        break;
      case SourceRole::OpenData:
        if (!openData) {
          openData = std::move(read.airports);
        } else {
          const int matched = MergeOpenData(*openData, read.airports);
          out << matched << " of " << openData->size() << " airports found in "
              << QuotePath(source.path) << ".\n";
        }
        break;
    }
  }
  if (simulator) {
    if (dataFile) {
      const int matched = FillFromOpenData(*simulator, *dataFile);
      out << matched << " of " << simulator->size()
          << " simulator airports found in the data file.\n";
    }
    if (openData) {
      const int matched = FillFromOpenData(*simulator, *openData);
      out << matched << " of " << simulator->size()
          << " simulator airports found in the open data.\n";
    }
    return std::move(*simulator);
  }
  if (dataFile) {
    if (openData) {
      const int matched = FillFromOpenData(*dataFile, *openData);
      out << matched << " of " << dataFile->size()
          << " airports of the data file found in the open data.\n";
    }
    return std::move(*dataFile);
  }
  return std::move(openData).value_or(std::vector<Airport>());
}

void NameLeftOut(const std::vector<std::string>& leftOut, std::ostream& err) {
  for (const auto& input : leftOut) {
    err << "random-quorvel-import: left out: " << input << "\n";
  }
}

}  // namespace

ImportRead ReadImport(const ImportOptions& options, Diagnostics& diagnostics,
                      std::ostream* progress, std::ostream& out) {
  ImportRead read;
  if (options.airspace) {
    read.overrides = ReadAirspaceFile(*options.airspace, diagnostics);
  }
  SourceContext context{diagnostics, progress};
  read.airports = ReadSources(options, context, read.leftOut, out);
  FillCountriesFromPositions(read.airports);
  read.addOnAirports = static_cast<std::size_t>(std::count_if(
      read.airports.begin(), read.airports.end(), [](const Airport& a) { return a.addOn; }));
  if (options.filters.addOnOnly) {
    out << read.addOnAirports << " of " << read.airports.size()
        << " airports read come from add-on scenery.\n";
  }
  return read;
}

std::optional<std::string> AddOnOnlyProblem(const ImportRead& read, std::size_t readCount,
                                            const Filters& filters) {
  if (!filters.addOnOnly || read.addOnAirports > 0) {
    return std::nullopt;
  }
  return "--add-on-only: none of the " + std::to_string(readCount) +
         " airports read comes from add-on scenery (OurAirports, apt.dat and data files know "
         "none)";
}

ExitStatus WriteImport(std::vector<Airport> selected, std::size_t readCount, const ImportRead& read,
                       const ImportOptions& options, Diagnostics& diagnostics, std::ostream& out,
                       std::ostream& err) {
  const std::size_t passed = selected.size();
  int withoutRunway = 0;
  auto ready = KeepAirportsWithRunways(PrepareForWriting(std::move(selected), diagnostics),
                                       diagnostics, withoutRunway);
  if (ready.empty()) {
    // The inputs left out may be the very reason nothing is left: name them before failing.
    NameLeftOut(read.leftOut, err);
    const auto addOnProblem = AddOnOnlyProblem(read, readCount, options.filters);
    throw ImportError("no airport left to write (" + std::to_string(readCount) + " read, " +
                      std::to_string(passed) + " passed the filters); " +
                      (addOnProblem ? *addOnProblem + "; " : std::string()) +
                      QuotePath(*options.output) + " was not written");
  }
  const AirspaceTally airspace = AssignAirspaceClasses(ready, read.overrides);
  const WriteCounts counts = WriteDataFile(*options.output, ready);
  out << "Wrote " << counts.airports << " airports, " << counts.runways << " runway lines and "
      << counts.parking << " parking lines to " << QuotePath(*options.output) << ".\n"
      << readCount << " airports read, " << (readCount - passed) << " filtered out, "
      << withoutRunway << " left out without an open runway, "
      << (diagnostics.leftOut() - withoutRunway) << " for lack of position or elevation; "
      << diagnostics.skippedRows() << " input rows skipped.\n";
  if (options.airspace) {
    out << airspace[static_cast<std::size_t>(AirspaceRule::OverrideFile)]
        << " airports took their airspace class from the " << read.overrides.size() << " codes of "
        << QuotePath(*options.airspace) << ".\n";
  }
  if (options.stats) {
    out << "\n";
    PrintCoverage(out, MeasureCoverage(ready, airspace));
  }
  if (read.leftOut.empty()) {
    return ExitStatus::Success;
  }
  // Said once more at the end, where a script or a reader sees it, and in the exit status.
  NameLeftOut(read.leftOut, err);
  out << read.leftOut.size() << (read.leftOut.size() == 1 ? " input was" : " inputs were")
      << " left out (named above); the file was written without "
      << (read.leftOut.size() == 1 ? "it" : "them") << ".\n";
  return ExitStatus::InputLeftOut;
}

}  // namespace quorvel::importer
