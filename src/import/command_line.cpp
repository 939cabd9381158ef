// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool's help text and its whole run, from the command line to the exit status.
#include "import/command_line.h"

#include <ostream>

#include "import/base/diagnostics.h"
#include "import/exit_status.h"
#include "import/filter_table.h"
#include "import/filters/exclude_list.h"
#include "import/filters/filters.h"
#include "import/find_simulators/find_simulators.h"
#include "import/import_options.h"
#include "import/import_run.h"
#include "import/source_table.h"

namespace quorvel::importer {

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
  The country (header field 7) is the one the source gives, else OurAirports'
  for the same code, else the country or territory whose land borders hold
  the airport's position (country-coder's borders, built into the tool); an
  airport at sea or in Antarctica has none. A data file's country stays as
  written, also an empty one.
  Closed runways and closed airports are left out, and so is an airport that
  is left without any runway.

)" + FiltersHelp() + R"(
Other:
  --progress            Show the progress line even when standard error is not
                        a terminal (it is shown on a terminal by default).
  --no-progress         Never show it.
  -q, --quiet           Do not list skipped rows one by one (still counted).
  --stats               After the summary, print how many records and lines have
                        a value in each field, which rule gave the airspace
                        classes and where the countries came from (Markdown
                        tables), and how many countries differ from the one
                        whose land borders hold the airport.
  --find-simulators     List the X-Plane installations, FlightGear data folders,
                        FSX, Prepar3D v4-v6 and MSFS installations (on Windows
                        and in the Proton prefixes of Steam's libraries) and
                        Little Navmap databases of this computer, and the
                        airports that come with the program, each with the
                        command that imports it, and the folders that could
                        not be read. Reads only; given alone.
  -h, --help            Show this text.

Bad input rows are reported with file and line and skipped. At the end a
summary gives the airports, runway lines and parking lines written. A damaged
input file (a .gz cut off or failing its check, an apt.dat without its closing
"99" row, a CSV ending inside a quoted field, UTF-16 text) stops the import
with the file and line, and nothing is written. So do damaged X-Plane global
airports, a scenery_packs.ini that cannot be read and a missing or unreadable
folder. A damaged custom scenery pack, a ground network that cannot be used
and a damaged BGL file are left out instead: each is named with file and line
(a BGL file with its byte offset), the file is written from the rest, and the
exit status is 3.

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
              ErrorStream errorStream) {
  auto parsed = ParseImportOptions(args);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    err << "random-quorvel-import: " << error->message << "\n"
        << "Try \"random-quorvel-import --help\".\n";
    return ExitCode(ExitStatus::WrongCommandLine);
  }
  ImportOptions& options = std::get<ImportOptions>(parsed);
  if (options.help) {
    out << HelpText();
    return ExitCode(ExitStatus::Success);
  }
  if (options.findSimulators) {
    PrintSimulatorReport(out, FindSimulators(SimulatorSearch::FromEnvironment()));
    return ExitCode(ExitStatus::Success);
  }
  std::ostream* progress =
      options.progress.value_or(errorStream == ErrorStream::Terminal) ? &err : nullptr;
  Diagnostics diagnostics(options.quiet ? nullptr : &err);
  try {
    if (options.excludeList) {
      options.filters.excludedCodes = ReadExcludeList(*options.excludeList, diagnostics);
    }
    ImportRead read = ReadImport(options, diagnostics, progress, out);
    const std::size_t readCount = read.airports.size();
    std::vector<Airport> selected = ApplyFilters(std::move(read.airports), options.filters);
    return ExitCode(
        WriteImport(std::move(selected), readCount, read, options, diagnostics, out, err));
  } catch (const ImportError& error) {
    err << "random-quorvel-import: " << error.what() << "\n";
    return ExitCode(ExitStatus::Failed);
  } catch (const std::exception& error) {
    err << "random-quorvel-import: " << error.what() << "\n";
    return ExitCode(ExitStatus::Failed);
  }
}

}  // namespace quorvel::importer
