// SPDX-License-Identifier: GPL-2.0-or-later
// Looks for simulators where they record themselves: X-Plane's install lists, FlightGear's data
// and TerraSync folders, the registry and the user's folders of Windows and of each Proton prefix
// (FSX, Prepar3D, MSFS), Little Navmap's database folder.
#include "import/find_simulators/find_simulators.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "import/base/input_file.h"
#include "import/base/text_encoding.h"
#include "import/base/windows_paths.h"
#include "import/find_simulators/steam_libraries.h"
#include "import/find_simulators/wine_registry.h"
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

std::optional<std::string> ReadWindowsRegistry(RegistryHive hive, std::string_view key,
                                               std::string_view name) {
  const HKEY root = hive == RegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const std::wstring wideKey = FromUtf8(key).wstring();
  const std::wstring wideName = FromUtf8(name).wstring();
  // RRF_RT_REG_SZ takes a REG_EXPAND_SZ too, expanded. The value may grow between the call that
  // asks its size and the one that reads it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    DWORD size = 0;
    if (RegGetValueW(root, wideKey.c_str(), wideName.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LSTATUS status = RegGetValueW(root, wideKey.c_str(), wideName.c_str(), RRF_RT_REG_SZ,
                                        nullptr, value.data(), &read);
    if (status == ERROR_MORE_DATA) {
      continue;
    }
    if (status != ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.resize(std::wstring_view(value.c_str()).size());
    return Utf8(fs::path(value));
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

// ---- FSX, Prepar3D and MSFS: on Windows itself, and in Wine prefixes (Steam's Proton) ----

// A place in the registry where a simulator records its folder.
struct RegistryPlace {
  RegistryHive hive;
  std::string key;
  std::string_view name;
};

// A simulator of BGL scenery that records its folder in the registry and keeps its scenery.cfg in
// ProgramData.
struct BglSimulator {
  std::string description;
  std::string_view option;
  std::vector<RegistryPlace> places;
  std::vector<std::string_view> programDataFolder;  // below ProgramData, where scenery.cfg is
};

// The installer records the folder for the machine (SetupPath; a 32-bit installer's in the
// WOW6432Node view of a 64-bit Windows) and the simulator for the user (AppPath).
std::vector<RegistryPlace> PlacesOf(const std::string& key) {
  return {{RegistryHive::LocalMachine, "SOFTWARE\\" + key, "SetupPath"},
          {RegistryHive::LocalMachine, "SOFTWARE\\WOW6432Node\\" + key, "SetupPath"},
          {RegistryHive::CurrentUser, "Software\\" + key, "AppPath"}};
}

const std::vector<BglSimulator>& BglSimulators() {
  static const std::vector<BglSimulator> simulators = [] {
    std::vector<BglSimulator> table = {
        {"FSX",
         "--fsx",
         PlacesOf("Microsoft\\Microsoft Games\\Flight Simulator\\10.0"),
         {"Microsoft", "FSX"}},
        {"FSX Steam Edition",
         "--fsx",
         PlacesOf("Microsoft\\Microsoft Games\\Flight Simulator - Steam Edition\\10.0"),
         {"Microsoft", "FSX-SE"}},
    };
    static const std::array<std::string, 3> kPrepar3D = {"Prepar3D v4", "Prepar3D v5",
                                                         "Prepar3D v6"};
    for (const std::string& name : kPrepar3D) {
      table.push_back(
          {name, "--prepar3d", PlacesOf("Lockheed Martin\\" + name), {"Lockheed Martin", name}});
    }
    return table;
  }();
  return simulators;
}

// Where an MSFS keeps its UserCfg.opt, the file that names its packages folder.
struct MsfsPlace {
  std::string_view description;
  bool roaming;  // below %APPDATA%, else below %LOCALAPPDATA%
  std::vector<std::string_view> folder;
  bool streamed;  // MSFS 2024: its own scenery is streamed, not installed
};

const std::array<MsfsPlace, 4> kMsfsPlaces = {{
    {"Microsoft Flight Simulator 2020 (Steam)", true, {"Microsoft Flight Simulator"}, false},
    {"Microsoft Flight Simulator 2020 (Microsoft Store)",
     false,
     {"Packages", "Microsoft.FlightSimulator_8wekyb3d8bbwe", "LocalCache"},
     false},
    {"Microsoft Flight Simulator 2024 (Steam)", true, {"Microsoft Flight Simulator 2024"}, true},
    {"Microsoft Flight Simulator 2024 (Microsoft Store)",
     false,
     {"Packages", "Microsoft.Limitless_8wekyb3d8bbwe", "LocalCache"},
     true},
}};

fs::path Below(fs::path folder, const std::vector<std::string_view>& names) {
  for (const auto name : names) {
    folder /= FromUtf8(name);
  }
  return folder;
}

// A value read from a registry, and where it was read, for messages.
struct Recorded {
  std::string value;
  std::string where;
};

// A Windows to search: Windows itself, or a Wine prefix.
struct WindowsProfile {
  std::optional<fs::path> prefix;  // the Wine prefix; none on Windows itself
  std::vector<fs::path> roaming;   // %APPDATA% of each user
  std::vector<fs::path> local;     // %LOCALAPPDATA% of each user
  std::optional<fs::path> programData;
  std::function<std::optional<Recorded>(const RegistryPlace&)> registry;
};

// An MSFS 2024 found, which the report explains once the Little Navmap databases are known.
struct StreamedMsfs {
  std::string description;
  fs::path folder;
  bool community;  // its Community folder holds add-on packages, which are offered
};

bool IsFolder(const fs::path& path, std::vector<std::string>& skipped) {
  std::error_code error;
  return Exists(path, skipped) && fs::is_directory(path, error);
}

// The folder a Windows path recorded by a simulator stands for. In a prefix, the drive's link is
// followed ("C:" to the prefix's drive_c, "Z:" to "/"), so that the folder is named as the Linux
// user knows it.
std::optional<fs::path> RecordedFolder(std::string text, const std::optional<fs::path>& prefix) {
  // Installers write "C:\FSX\"; the command names the folder without the last backslash.
  while (text.size() > 3 && (text.back() == '\\' || text.back() == '/')) {
    text.pop_back();
  }
  if (TrimBlanks(text).empty()) {
    return std::nullopt;
  }
  const auto mapped = FromWindowsPath(text, prefix);
  if (!mapped || !prefix) {
    return mapped;
  }
  const fs::path drive = *prefix / "dosdevices" / (AsciiLower(text.substr(0, 1)) + ":");
  std::error_code error;
  fs::path target = fs::read_symlink(drive, error);
  if (error) {
    return mapped;
  }
  if (target.is_relative()) {
    target = (drive.parent_path() / target).lexically_normal();
  }
  const fs::path rest = mapped->lexically_relative(drive);
  return rest.empty() || rest == "." ? target : target / rest;
}

// `folder`'s entry of the name `lowerName` in any case, a file or a folder as asked, named as it
// is written: Prepar3D writes "Scenery.CFG", and a Linux file system tells the cases apart.
std::optional<fs::path> InAnyCase(const fs::path& folder, std::string_view lowerName,
                                  fs::file_type type) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (AsciiLower(Utf8(it->path().filename())) == lowerName &&
        fs::status(it->path(), typeError).type() == type) {
      return it->path();
    }
  }
  return std::nullopt;
}

std::optional<fs::path> FileInAnyCase(const fs::path& folder, std::string_view lowerName) {
  return InAnyCase(folder, lowerName, fs::file_type::regular);
}

void FindBglSimulators(const SimulatorSearch& search, const WindowsProfile& profile,
                       SimulatorReport& report) {
  for (const BglSimulator& simulator : BglSimulators()) {
    std::vector<fs::path> gone;  // named once, however many places record them
    for (const RegistryPlace& place : simulator.places) {
      const auto recorded = profile.registry(place);
      if (!recorded) {
        continue;
      }
      const auto folder = RecordedFolder(recorded->value, profile.prefix);
      if (!folder) {
        report.skipped.push_back(simulator.description + ": \"" + recorded->value +
                                 "\", recorded as " + recorded->where +
                                 ", names no folder on a drive");
        continue;
      }
      if (!IsFolder(*folder, report.skipped)) {
        if (std::find(gone.begin(), gone.end(), *folder) == gone.end()) {
          gone.push_back(*folder);
          report.skipped.push_back(simulator.description + ": " + QuotePath(*folder) +
                                   ", recorded as " + recorded->where + ", is not there");
        }
        continue;
      }
      if (AlreadyFound(report, *folder)) {
        continue;
      }
      std::string arguments = " " + std::string(simulator.option) + " " + PathWord(*folder);
      std::vector<std::string> words = {std::string(simulator.option), PathText(*folder)};
      // The simulator reads the scenery.cfg in ProgramData; one in its own folder is the one
      // of an installation that predates that place.
      const auto shared =
          profile.programData
              ? FileInAnyCase(Below(*profile.programData, simulator.programDataFolder),
                              "scenery.cfg")
              : std::nullopt;
      if (shared) {
        arguments += " --scenery-cfg " + PathWord(*shared);
        words.insert(words.end(), {"--scenery-cfg", PathText(*shared)});
      } else if (!FileInAnyCase(*folder, "scenery.cfg")) {
        std::string message =
            simulator.description + ": " + QuotePath(*folder) + ": no scenery.cfg in it";
        if (profile.programData) {
          message +=
              ", nor in " + QuotePath(Below(*profile.programData, simulator.programDataFolder));
        }
        report.skipped.push_back(message);
        continue;
      }
      report.found.push_back(
          {simulator.description, *folder, ImportCommand(search, arguments), words});
    }
  }
}

// The packages folder that a UserCfg.opt names in its InstalledPackagesPath line, with that
// line's number; nothing where no line names one.
std::optional<std::pair<std::string, std::int64_t>> InstalledPackagesPath(const fs::path& file) {
  constexpr std::string_view kKey = "InstalledPackagesPath";
  InputFile input(file);
  std::string_view line;
  while (input.ReadLine(line)) {
    const std::string_view text = TrimBlanks(line);
    if (!text.starts_with(kKey) || text.size() == kKey.size() ||
        (text[kKey.size()] != ' ' && text[kKey.size()] != '\t')) {
      continue;
    }
    std::string_view value = TrimBlanks(text.substr(kKey.size()));
    if (value.starts_with('"')) {
      const std::size_t close = value.find('"', 1);
      if (close == std::string_view::npos) {
        throw ImportError(DescribeLine(file, input.lineNumber()) + ": " + std::string(kKey) +
                          " without the closing quote of its folder");
      }
      value = value.substr(1, close - 1);
    }
    if (value.empty()) {
      throw ImportError(DescribeLine(file, input.lineNumber()) + ": " + std::string(kKey) +
                        " without a folder");
    }
    return std::make_pair(std::string(value), input.lineNumber());
  }
  return std::nullopt;
}

// Whether `folder` holds an MSFS package: a folder with its manifest.json.
bool HoldsPackages(const std::optional<fs::path>& folder) {
  if (!folder) {
    return false;
  }
  std::error_code error;
  fs::directory_iterator it(*folder, error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code fileError;
    if (fs::is_regular_file(it->path() / "manifest.json", fileError)) {
      return true;
    }
  }
  return false;
}

void FindMsfs(const SimulatorSearch& search, const WindowsProfile& profile, SimulatorReport& report,
              std::vector<StreamedMsfs>& streamed) {
  for (const MsfsPlace& place : kMsfsPlaces) {
    for (const fs::path& base : place.roaming ? profile.roaming : profile.local) {
      const fs::path folder = Below(base, place.folder);
      const fs::path userCfg = folder / "UserCfg.opt";
      if (!Exists(userCfg, report.skipped) || AlreadyFound(report, folder)) {
        continue;
      }
      const std::string description(place.description);
      std::optional<std::pair<std::string, std::int64_t>> recorded;
      try {
        recorded = InstalledPackagesPath(userCfg);
      } catch (const ImportError& error) {
        report.skipped.push_back(description + ": " + error.what());
        continue;
      }
      if (!recorded) {
        report.skipped.push_back(
            description + ": " + QuotePath(userCfg) +
            " names no packages folder (it has no InstalledPackagesPath line)");
        continue;
      }
      const auto packages = RecordedFolder(recorded->first, profile.prefix);
      if (!packages || !IsFolder(*packages, report.skipped)) {
        report.skipped.push_back(description + ": the packages folder " +
                                 (packages ? QuotePath(*packages) : "\"" + recorded->first + "\"") +
                                 ", named in " + DescribeLine(userCfg, recorded->second) +
                                 ", is not there");
        continue;
      }
      const std::string arguments = " --msfs " + PathWord(folder);
      const std::vector<std::string> words = {"--msfs", PathText(folder)};
      // --msfs reads the packages of "Official" and "Community"; MSFS 2024 keeps its own in
      // folders of other names, and its add-ons made for it alone in "Community2024".
      const auto community = InAnyCase(*packages, "community", fs::file_type::directory);
      if (!place.streamed) {
        if (!InAnyCase(*packages, "official", fs::file_type::directory) && !community) {
          report.skipped.push_back(description + ": the packages folder " + QuotePath(*packages) +
                                   ", named in " + DescribeLine(userCfg, recorded->second) +
                                   ", holds neither an \"Official\" nor a \"Community\" folder");
          continue;
        }
        report.found.push_back({description, folder, ImportCommand(search, arguments), words});
        continue;
      }
      const bool addOns = HoldsPackages(community);
      if (addOns) {
        report.found.push_back({description + ", only the add-ons in its Community folder", folder,
                                ImportCommand(search, arguments), words});
      }
      streamed.push_back({description, folder, addOns});
    }
  }
}

void FindInWindows(const SimulatorSearch& search, const WindowsProfile& profile,
                   SimulatorReport& report, std::vector<StreamedMsfs>& streamed) {
  FindBglSimulators(search, profile, report);
  FindMsfs(search, profile, report, streamed);
}

std::string_view HiveName(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

// The Windows the program runs on: its registry and the folders its environment names.
WindowsProfile ThisWindows(const SimulatorSearch& search) {
  WindowsProfile profile;
  if (search.appData) {
    profile.roaming.push_back(*search.appData);
  }
  if (search.localAppData) {
    profile.local.push_back(*search.localAppData);
  }
  profile.programData = search.programData;
  profile.registry = [&search](const RegistryPlace& place) -> std::optional<Recorded> {
    if (!search.registry) {
      return std::nullopt;
    }
    auto value = search.registry(place.hive, place.key, place.name);
    if (!value) {
      return std::nullopt;
    }
    return Recorded{std::move(*value), std::string(place.name) + " of " +
                                           std::string(HiveName(place.hive)) + "\\" + place.key};
  };
  return profile;
}

// The sub-folders of `folder` in name order; nothing where it cannot be read (named in `skipped`
// unless it is not there).
std::vector<fs::path> SubFolders(const fs::path& folder, std::vector<std::string>& skipped) {
  std::vector<fs::path> folders;
  if (!Exists(folder, skipped)) {
    return folders;
  }
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      folders.push_back(it->path());
    }
  }
  if (error) {
    skipped.push_back("cannot read the folder " + QuotePath(folder) + ": " + error.message());
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

// A Wine prefix as a Windows: its users' folders, its ProgramData and its registry files.
WindowsProfile PrefixWindows(const fs::path& prefix, std::vector<std::string>& skipped) {
  WindowsProfile profile;
  profile.prefix = prefix;
  for (const fs::path& user : SubFolders(prefix / "drive_c" / "users", skipped)) {
    for (const auto& [list, name] :
         {std::pair{&profile.roaming, "Roaming"}, std::pair{&profile.local, "Local"}}) {
      const fs::path folder = user / "AppData" / name;
      if (IsFolder(folder, skipped)) {
        list->push_back(folder);
      }
    }
  }
  profile.programData = prefix / "drive_c" / "ProgramData";
  std::vector<std::string> keys;
  for (const BglSimulator& simulator : BglSimulators()) {
    for (const RegistryPlace& place : simulator.places) {
      keys.push_back(place.key);
    }
  }
  // Wine keeps HKEY_LOCAL_MACHINE in system.reg and the user's HKEY_CURRENT_USER in user.reg.
  auto files = std::make_shared<std::map<RegistryHive, std::pair<fs::path, WineRegistryFile>>>();
  for (const auto& [hive, name] : {std::pair{RegistryHive::LocalMachine, "system.reg"},
                                   std::pair{RegistryHive::CurrentUser, "user.reg"}}) {
    const fs::path file = prefix / name;
    if (!Exists(file, skipped)) {
      continue;
    }
    try {
      files->emplace(hive, std::pair{file, WineRegistryFile::Read(file, keys)});
    } catch (const ImportError& error) {
      skipped.push_back(error.what());
    }
  }
  profile.registry = [files](const RegistryPlace& place) -> std::optional<Recorded> {
    const auto file = files->find(place.hive);
    if (file == files->end()) {
      return std::nullopt;
    }
    auto value = file->second.second.Value(place.key, place.name);
    if (!value) {
      return std::nullopt;
    }
    return Recorded{std::move(*value), std::string(place.name) + " of [" + place.key + "] in " +
                                           QuotePath(file->second.first)};
  };
  return profile;
}

void AddFolderOnce(std::vector<fs::path>& folders, const fs::path& folder) {
  const bool known = std::any_of(folders.begin(), folders.end(), [&](const fs::path& known) {
    std::error_code error;
    return known == folder || fs::equivalent(known, folder, error);
  });
  if (!known) {
    folders.push_back(folder);
  }
}

// The Steam libraries of `search`'s Steam folders, each once: a Steam folder is a library itself,
// and ~/.steam/steam is mostly a link to another of them.
std::vector<fs::path> SteamLibraries(const SimulatorSearch& search,
                                     std::vector<std::string>& skipped) {
  std::vector<fs::path> libraries;
  std::vector<fs::path> steamFolders;
  for (const fs::path& steam : search.steamFolders) {
    if (!IsFolder(steam, skipped)) {
      continue;
    }
    const std::size_t known = steamFolders.size();
    AddFolderOnce(steamFolders, steam);
    if (steamFolders.size() == known) {
      continue;  // a link to a Steam folder already read
    }
    AddFolderOnce(libraries, steam);
    for (const fs::path& list :
         {steam / "steamapps" / "libraryfolders.vdf", steam / "config" / "libraryfolders.vdf"}) {
      if (!Exists(list, skipped)) {
        continue;
      }
      try {
        for (const fs::path& library : ReadSteamLibraryFolders(list)) {
          if (IsFolder(library, skipped)) {
            AddFolderOnce(libraries, library);
          } else {
            skipped.push_back("the Steam library " + QuotePath(library) + ", listed in " +
                              QuotePath(list) + ", is not there");
          }
        }
      } catch (const ImportError& error) {
        skipped.push_back(error.what());
      }
    }
  }
  return libraries;
}

// Every Proton prefix of every Steam library, whatever game it was made for: FSX and Prepar3D
// are installed into one by hand.
void FindInProtonPrefixes(const SimulatorSearch& search, SimulatorReport& report,
                          std::vector<StreamedMsfs>& streamed) {
  for (const fs::path& library : SteamLibraries(search, report.skipped)) {
    for (const fs::path& game : SubFolders(library / "steamapps" / "compatdata", report.skipped)) {
      const fs::path prefix = game / "pfx";
      std::error_code error;
      if (!fs::is_directory(prefix / "drive_c", error)) {
        continue;
      }
      FindInWindows(search, PrefixWindows(prefix, report.skipped), report, streamed);
    }
  }
}

// MSFS 2024 streams its own airports, so only a Little Navmap database made of it holds them.
void ExplainStreamedMsfs(const std::vector<StreamedMsfs>& streamed, SimulatorReport& report) {
  const bool database =
      std::any_of(report.found.begin(), report.found.end(), [](const FoundSimulator& found) {
        return !found.arguments.empty() && found.arguments.front() == "--little-navmap" &&
               found.description.find(" of MSFS 2024") != std::string::npos;
      });
  for (const StreamedMsfs& msfs : streamed) {
    report.skipped.push_back(
        msfs.description + ": " + QuotePath(msfs.folder) +
        ": its own airports are streamed, not kept in files, and cannot be read" +
        (msfs.community ? " (the add-ons in its Community folder can, and are listed)" : "") +
        "; " +
        (database ? "the Little Navmap database of MSFS 2024 listed holds them"
                  : "a Little Navmap database of MSFS 2024 holds them: load MSFS 2024's scenery "
                    "library in Little Navmap, then look again"));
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
  search.programData = FromVariable("PROGRAMDATA");
  search.registry = ReadWindowsRegistry;
  if (const auto folder = OwnFolder()) {
    search.output = DataFileBesideProgram(*folder);
  }
#else
  search.home = FromVariable("HOME");
  if (search.home) {
    // Steam's folder as Debian's package and Valve's installer make it, as the Flatpak does and
    // as the Snap does; ~/.steam/steam links to the one in use, or is an older Steam's own.
    search.steamFolders = {
        *search.home / ".local" / "share" / "Steam",
        *search.home / ".var" / "app" / "com.valvesoftware.Steam" / ".local" / "share" / "Steam",
        *search.home / "snap" / "steam" / "common" / ".local" / "share" / "Steam",
        *search.home / ".steam" / "steam"};
  }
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
  std::vector<StreamedMsfs> streamed;
  FindXPlane(search, report);
  FindFlightGear(search, report);
  FindInWindows(search, ThisWindows(search), report, streamed);
  FindInProtonPrefixes(search, report, streamed);
  FindLittleNavmap(search, report);
  ExplainStreamedMsfs(streamed, report);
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
