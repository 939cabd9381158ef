// SPDX-License-Identifier: GPL-2.0-or-later
// Looks for simulators where they record themselves: X-Plane's install lists, FlightGear's data
// and TerraSync folders, Little Navmap's database folder.
#include "import/find_simulators/find_simulators.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <system_error>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "import/base/input_file.h"
#include "import/base/text_encoding.h"
#include "import/sources/data_file/data_file_import.h"
#include "import/sources/little_navmap/little_navmap_import.h"
#include "import/sources/x_plane/x_plane_installation.h"

namespace quorvel::importer {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataFile = "fs10 Airports.txt";

std::optional<fs::path> FromVariable(const char* name) {
#ifdef _WIN32
  // The wide environment: the ANSI one cannot hold every user name ("東京" in a Western code page).
  const std::wstring wideName(name, name + std::char_traits<char>::length(name));
  const wchar_t* value = _wgetenv(wideName.c_str());
#else
  const char* value = std::getenv(name);
#endif
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return fs::path(value);
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

fs::path FromUtf8(std::string_view text) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

// The commands are printed for the shell of the platform the tool runs on.
#ifdef _WIN32
constexpr std::string_view kTool = "random-quorvel-import.exe";

std::string PathWord(const fs::path& path) {
  return CmdWord(Utf8(path));
}

// The folder of the running executable.
std::optional<fs::path> OwnFolder() {
  std::wstring name(MAX_PATH, L'\0');
  // Long paths need a larger buffer; the name is cut when it fills the buffer.
  while (name.size() <= 32768) {
    const DWORD size = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (size == 0) {
      return std::nullopt;
    }
    if (size < name.size()) {
      name.resize(size);
      return fs::path(name).parent_path();
    }
    name.resize(name.size() * 2);
  }
  return std::nullopt;
}
#else
constexpr std::string_view kTool = "random-quorvel-import";

std::string PathWord(const fs::path& path) {
  return ShellWord(Utf8(path));
}
#endif

// The tool with `arguments` (each starting with a blank) and the data file to write.
std::string ImportCommand(const SimulatorSearch& search, std::string_view arguments) {
  return std::string(kTool) + std::string(arguments) + " --output " +
         PathWord(search.output ? *search.output : fs::path(kDataFile));
}

// Whether `path` exists, noting in `skipped` why it cannot be told when that fails.
bool Exists(const fs::path& path, std::vector<std::string>& skipped) {
  std::error_code error;
  const bool exists = fs::exists(path, error);
  if (error && error != std::errc::no_such_file_or_directory &&
      error != std::errc::not_a_directory) {
    skipped.push_back("cannot read " + QuotePath(path) + ": " + error.message());
  }
  return exists;
}

bool AlreadyFound(const SimulatorReport& report, const fs::path& path) {
  return std::any_of(report.found.begin(), report.found.end(), [&](const FoundSimulator& found) {
    std::error_code error;
    return fs::equivalent(found.path, path, error);
  });
}

// The folders an X-Plane install list names, one a line.
std::vector<fs::path> ReadInstallList(const fs::path& list, std::vector<std::string>& skipped) {
  std::vector<fs::path> folders;
  try {
    InputFile input(list);
    std::string line;
    while (input.ReadLine(line)) {
      std::string folder(TrimBlanks(line));
      while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
      }
      if (!folder.empty()) {
        folders.push_back(FromUtf8(folder));
      }
    }
  } catch (const ImportError& error) {
    skipped.push_back(error.what());
  }
  return folders;
}

void FindXPlane(const SimulatorSearch& search, SimulatorReport& report) {
  std::vector<fs::path> lists;
  for (const char* version : {"11", "12"}) {
    const std::string name = std::string("x-plane_install_") + version + ".txt";
    if (search.home) {
      lists.push_back(*search.home / ".x-plane" / name);                 // Linux
      lists.push_back(*search.home / "Library" / "Preferences" / name);  // macOS
    }
    if (search.localAppData) {
      lists.push_back(*search.localAppData / name);  // Windows
    }
  }
  for (const auto& list : lists) {
    if (!Exists(list, report.skipped)) {
      continue;
    }
    for (const auto& folder : ReadInstallList(list, report.skipped)) {
      if (!Exists(folder, report.skipped)) {
        report.skipped.push_back(QuotePath(folder) + ", listed in " + QuotePath(list) +
                                 ", is not there");
        continue;
      }
      if (AlreadyFound(report, folder)) {
        continue;
      }
      try {
        const XPlaneLayout layout = FindXPlaneLayout(folder);
        report.found.push_back({"X-Plane " + std::to_string(layout.version),
                                folder,
                                ImportCommand(search, " --x-plane " + PathWord(folder)),
                                {"--x-plane", PathText(folder)}});
      } catch (const ImportError& error) {
        report.skipped.push_back(error.what());
      }
    }
  }
}

bool IsFlightGearRoot(const fs::path& folder, std::vector<std::string>& skipped) {
  return Exists(folder / "Airports" / "apt.dat.gz", skipped) ||
         Exists(folder / "Airports" / "apt.dat", skipped);
}

void FindFlightGear(const SimulatorSearch& search, SimulatorReport& report) {
  std::vector<fs::path> sceneryFolders;
  std::vector<fs::path> terraSync;
  if (search.home) {
    // FlightGear downloads into $FG_HOME on Linux and macOS, into Documents on Windows.
    terraSync.push_back(*search.home / ".fgfs" / "TerraSync");
    terraSync.push_back(*search.home / "Library" / "Application Support" / "FlightGear" /
                        "TerraSync");
    terraSync.push_back(*search.home / "Documents" / "FlightGear" / "TerraSync");
  }
  for (const auto& folder : terraSync) {
    std::error_code error;
    if (Exists(folder, report.skipped)) {
      fs::directory_iterator probe(folder, error);
      if (error) {
        report.skipped.push_back("cannot read the folder " + QuotePath(folder) + ": " +
                                 error.message());
      } else {
        sceneryFolders.push_back(folder);
      }
    }
  }
  std::vector<fs::path> roots;
  if (search.fgRoot) {
    roots.push_back(*search.fgRoot);
  }
  roots.insert(roots.end(), search.flightGearDataFolders.begin(),
               search.flightGearDataFolders.end());
  for (const auto& root : roots) {
    if (!Exists(root, report.skipped) || AlreadyFound(report, root)) {
      continue;
    }
    if (!IsFlightGearRoot(root, report.skipped)) {
      if (search.fgRoot && root == *search.fgRoot) {
        report.skipped.push_back(QuotePath(root) +
                                 " ($FG_ROOT) is no FlightGear data folder: it holds no " +
                                 QuotePath(root / "Airports" / "apt.dat.gz"));
      }
      continue;
    }
    std::string arguments = " --flightgear " + PathWord(root);
    std::vector<std::string> words = {"--flightgear", PathText(root)};
    for (const auto& scenery : sceneryFolders) {
      arguments += " --flightgear-scenery " + PathWord(scenery);
      words.insert(words.end(), {"--flightgear-scenery", PathText(scenery)});
    }
    report.found.push_back({"FlightGear", root, ImportCommand(search, arguments), words});
  }
}

void FindLittleNavmap(const SimulatorSearch& search, SimulatorReport& report) {
  std::vector<fs::path> folders;
  if (search.home) {
    folders.push_back(*search.home / ".config" / "ABarthel" / "little_navmap_db");
  }
  if (search.appData) {
    folders.push_back(*search.appData / "ABarthel" / "little_navmap_db");
  }
  for (const auto& folder : folders) {
    if (!Exists(folder, report.skipped)) {
      continue;
    }
    std::error_code error;
    std::vector<fs::path> databases;
    fs::directory_iterator it(folder, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
      if (it->path().extension() == ".sqlite") {
        databases.push_back(it->path());
      }
    }
    if (error) {
      report.skipped.push_back("cannot read the folder " + QuotePath(folder) + ": " +
                               error.message());
      continue;
    }
    std::sort(databases.begin(), databases.end());
    for (const auto& database : databases) {
      try {
        const LittleNavmapInfo info = ReadLittleNavmapInfo(database);
        std::string description = "Little Navmap database";
        if (!info.simulator.empty()) {
          description += " of " + info.simulator;
        }
        if (!info.airacCycle.empty()) {
          description += ", AIRAC cycle " + info.airacCycle;
        }
        report.found.push_back({description,
                                database,
                                ImportCommand(search, " --little-navmap " + PathWord(database)),
                                {"--little-navmap", PathText(database)}});
      } catch (const ImportError& bad) {
        report.skipped.push_back(bad.what());
      }
    }
  }
}

void FindShippedAirports(const SimulatorSearch& search, SimulatorReport& report) {
  if (!search.shippedAirports) {
    return;
  }
  const fs::path& path = *search.shippedAirports;
  try {
    const std::size_t count = CountRecords(AirportDataFile(path));
    const std::string option(DataFileSource().option);
    report.shipped = FoundSimulator{ShippedAirportsDescription(count),
                                    path,
                                    ImportCommand(search, " " + option + " " + PathWord(path)),
                                    {option, PathText(path)}};
  } catch (const DataFileError& error) {
    report.skipped.push_back("the airports that come with the program: " +
                             std::string(error.what()));
  }
}

// The running executable's folder, links followed.
std::optional<fs::path> ExecutableFolder() {
#ifdef _WIN32
  return OwnFolder();
#else
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) {
    return std::nullopt;
  }
  return self.parent_path();
#endif
}

}  // namespace

SimulatorSearch SimulatorSearch::FromEnvironment() {
  SimulatorSearch search;
#ifdef _WIN32
  search.home = FromVariable("USERPROFILE");
  search.localAppData = FromVariable("LOCALAPPDATA");
  search.appData = FromVariable("APPDATA");
  if (const auto folder = OwnFolder()) {
    search.output = DataFileBesideProgram(*folder);
  }
#else
  search.home = FromVariable("HOME");
  search.flightGearDataFolders = {"/usr/share/games/flightgear",
                                  "/Applications/FlightGear.app/Contents/Resources/data"};
#endif
  search.fgRoot = FromVariable("FG_ROOT");
  if (const auto folder = ExecutableFolder()) {
    search.shippedAirports = ShippedAirportsBeside(*folder);
  }
  return search;
}

SimulatorReport FindSimulators(const SimulatorSearch& search) {
  SimulatorReport report;
  FindXPlane(search, report);
  FindFlightGear(search, report);
  FindLittleNavmap(search, report);
  FindShippedAirports(search, report);
  return report;
}

void PrintSimulatorReport(std::ostream& out, const SimulatorReport& report) {
  if (report.found.empty()) {
    out << "No simulator found.\n";
  }
  for (const auto& found : report.found) {
    out << found.description << ": " << QuotePath(found.path) << "\n  " << found.command << "\n";
  }
  if (report.shipped) {
    out << report.shipped->description << ": " << QuotePath(report.shipped->path) << "\n  "
        << report.shipped->command << "\n";
  }
  if (!report.skipped.empty()) {
    out << "Skipped:\n";
    for (const auto& skipped : report.skipped) {
      out << "  " << skipped << "\n";
    }
  }
}

std::optional<fs::path> DataFileBesideProgram(const fs::path& toolFolder) {
  std::error_code error;
  if (!fs::is_regular_file(toolFolder / "random-quorvel.exe", error)) {
    return std::nullopt;
  }
  return toolFolder / kDataFile;
}

std::string_view ShippedAirportsName() {
  return QUORVEL_SHIPPED_AIRPORTS_NAME;
}

std::optional<fs::path> ShippedAirportsBeside(const fs::path& programFolder) {
  for (const fs::path& folder : {programFolder, programFolder / QUORVEL_SHIPPED_FROM_COMMANDS,
                                 programFolder / QUORVEL_SHIPPED_FROM_PROGRAMS}) {
    const fs::path file = (folder / ShippedAirportsName()).lexically_normal();
    std::error_code error;
    if (fs::is_regular_file(file, error)) {
      return file;
    }
  }
  return std::nullopt;
}

std::string ShippedAirportsDescription(std::size_t count) {
  std::string digits = std::to_string(count);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return "The " + digits + " airports that come with the program";
}

}  // namespace quorvel::importer
