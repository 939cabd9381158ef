// SPDX-License-Identifier: GPL-2.0-or-later
// FSX and Prepar3D installations: scenery.cfg and add-ons.cfg as INI files, add-on.xml, the
// layer order of areas and add-on components in a Proton-like prefix, stock and add-on scenery,
// damaged inputs with file and line, --scenery-cfg on the command line, and --prepar3d through
// the tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "airport_data/record_format.h"
#include "bgl_writer.h"
#include "import/base/diagnostics.h"
#include "import/import_options.h"
#include "import/sources/fsx_prepar3d/add_on_xml.h"
#include "import/sources/fsx_prepar3d/fsx_prepar3d_scenery.h"
#include "import/sources/fsx_prepar3d/ini_file.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using quorvel::test::BglFileWriter;
using quorvel::test::BglParkingPlace;
using quorvel::test::BglRecord;
using quorvel::test::BglVersion;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteInTree;

// --- INI files ---------------------------------------------------------------------------------

struct IniCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> titles;  // of the [Area.*] sections, in file order
  std::vector<std::int64_t> titleLines;
};

TEST(IniFileTest, LineEndsAndEncodings) {
  const std::vector<IniCase> cases = {
      {"CrLf", "[General]\r\nTitle=FS World\r\n[Area.001]\r\nTitle=One\r\n", {"One"}, {4}},
      {"Lf", "[Area.001]\nTitle=One\n\n[Area.002]\nTitle = Two \n", {"One", "Two"}, {2, 5}},
      {"Utf8Bom", "\xEF\xBB\xBF[Area.001]\r\nTitle=Z\xC3\xBCrich\r\n", {"Z\xC3\xBCrich"}, {2}},
      {"Windows1252",
       "[Area.001]\r\nTitle=Z\xFCrich \x96 Kloten\r\n",
       {"Z\xC3\xBCrich \xE2\x80\x93 Kloten"},
       {2}},
      // A UTF-8 entry appended to a file in the code page keeps its own encoding.
      {"MixedLines",
       "[Area.001]\nTitle=S\xE3o Paulo\n[Area.002]\nTitle=S\xC3\xA3o Paulo\n",
       {"S\xC3\xA3o Paulo", "S\xC3\xA3o Paulo"},
       {2, 4}},
      {"CommentsAndNoEnd", "; written by hand\n[Area.001]\n# old\nTitle=Last", {"Last"}, {4}},
  };
  for (const auto& c : cases) {
    const IniFile file = ParseIni(c.bytes, "scenery.cfg");
    std::vector<std::string> titles;
    std::vector<std::int64_t> lines;
    for (const auto& section : file.sections) {
      if (section.name.starts_with("Area.")) {
        const IniEntry* title = section.Find("title");
        ASSERT_NE(title, nullptr) << c.label;
        titles.push_back(title->value);
        lines.push_back(title->line);
      }
    }
    EXPECT_EQ(titles, c.titles) << c.label;
    EXPECT_EQ(lines, c.titleLines) << c.label;
    EXPECT_TRUE(file.strayLines.empty()) << c.label;
  }
}

TEST(IniFileTest, StrayLinesAreNamed) {
  const IniFile file = ParseIni("[Area.001]\r\nTitle=One\r\nnot a key\r\n=value\r\n", "s.cfg");
  EXPECT_EQ(file.strayLines,
            (std::vector<std::string>{
                QuotePath("s.cfg") +
                    ", line 3: \"not a key\" is neither a [section] nor a key=value line; passed "
                    "over",
                QuotePath("s.cfg") +
                    ", line 4: \"=value\" is neither a [section] nor a key=value line; passed "
                    "over"}));
}

std::string Utf16(std::u16string_view text, bool littleEndian) {
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF);
    const char high = static_cast<char>(unit >> 8);
    bytes += littleEndian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST(IniFileTest, Utf16WithItsByteOrderMark) {
  for (const bool littleEndian : {true, false}) {
    const IniFile file = ParseIni(
        Utf16(u"[Package.0]\r\nTITLE=Z\u00FCrich \U0001F6EB\r\nPATH=C:\\A\r\n", littleEndian),
        "add-ons.cfg");
    ASSERT_EQ(file.sections.size(), 1U) << littleEndian;
    ASSERT_NE(file.sections[0].Find("title"), nullptr);
    EXPECT_EQ(file.sections[0].Find("title")->value, "Z\xC3\xBCrich \xF0\x9F\x9B\xAB");
    EXPECT_EQ(file.sections[0].Find("path")->value, "C:\\A");
    EXPECT_EQ(file.sections[0].Find("path")->line, 3);
  }
  // A lone surrogate and a last odd byte are replaced, not dropped.
  const IniFile odd = ParseIni(Utf16(u"[A]\nK=\xD800x", true) + "\x41", "add-ons.cfg");
  EXPECT_EQ(odd.sections.at(0).Find("k")->value, "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

// --- add-on.xml --------------------------------------------------------------------------------

std::string AddOnXml(const std::string& components, const std::string& name = "My Airport",
                     const std::string& encoding = "UTF-8") {
  return "<?xml version=\"1.0\" encoding=\"" + encoding +
         "\"?>\r\n<SimBase.Document Type=\"AddOnXml\" version=\"4,5\" id=\"add-on\">\r\n"
         "  <AddOn.Name>" +
         name + "</AddOn.Name>\r\n" + components + "</SimBase.Document>\r\n";
}

std::string Component(const std::string& category, const std::string& name, const std::string& path,
                      const std::string& layer = "") {
  return "  <AddOn.Component>\r\n    <Category>" + category + "</Category>\r\n    <Name>" + name +
         "</Name>\r\n    <Path>" + path + "</Path>\r\n" +
         (layer.empty() ? "" : "    <Layer>" + layer + "</Layer>\r\n") + "  </AddOn.Component>\r\n";
}

TEST(AddOnXmlTest, ComponentsWithAndWithoutLayer) {
  const AddOnPackage package =
      ParseAddOnXml(AddOnXml(Component("Scenery", "Airport", "Scenery", "12") +
                                 Component("SimObjects", "Cars", "SimObjects\\Misc") +
                                 Component("Scenery", "Z\xFCrich objects", "C:\\Addons\\Objects"),
                             "Z\xFCrich", "windows-1252"),
                    "add-on.xml");
  EXPECT_EQ(package.name, "Z\xC3\xBCrich");
  ASSERT_EQ(package.components.size(), 3U);
  EXPECT_EQ(package.components[0].category, "Scenery");
  EXPECT_EQ(package.components[0].path, "Scenery");
  EXPECT_EQ(package.components[0].layer, 12);
  EXPECT_EQ(package.components[0].line, 4);
  EXPECT_EQ(package.components[1].category, "SimObjects");
  EXPECT_EQ(package.components[2].name, "Z\xC3\xBCrich objects");
  EXPECT_EQ(package.components[2].path, "C:\\Addons\\Objects");
  EXPECT_FALSE(package.components[2].layer.has_value());
}

struct DamagedXmlCase {
  const char* label;
  std::string bytes;
  std::string message;  // after the file's name
};

TEST(AddOnXmlTest, DamagedFilesNameFileAndLine) {
  const std::vector<DamagedXmlCase> cases = {
      {"NotWellFormed", AddOnXml(Component("Scenery", "A", "S")).substr(0, 150),
       ", line 4: not well-formed XML: unclosed token"},
      {"OtherRoot", "<?xml version=\"1.0\"?>\n\n<fsdata>\n</fsdata>\n",
       ", line 3: the root element is <fsdata>, not <SimBase.Document>: no add-on package"},
      {"OtherType", "<SimBase.Document Type=\"MissionFile\">\n</SimBase.Document>\n",
       ", line 1: the document's type is \"MissionFile\", not \"AddOnXml\": no add-on package"},
      {"LayerNoNumber", AddOnXml(Component("Scenery", "A", "S", "top")),
       ", line 8: the layer \"top\" is no whole number"},
      {"Doctype",
       "<!DOCTYPE x [<!ENTITY a \"aaaa\">]>\n<SimBase.Document Type=\"AddOnXml\">&a;"
       "</SimBase.Document>",
       ", line 1: a document type declaration (<!DOCTYPE ...>), which add-on.xml never has"},
      {"UnknownEncoding", AddOnXml("", "x", "x-unknown"),
       ", line 1: not well-formed XML: unknown encoding"},
  };
  for (const auto& c : cases) {
    try {
      ParseAddOnXml(c.bytes, "add-on.xml");
      ADD_FAILURE() << c.label << ": read without an error";
    } catch (const ImportError& error) {
      EXPECT_EQ(std::string(error.what()), QuotePath("add-on.xml") + c.message) << c.label;
    }
  }
}

// --- Installations in a Proton-like prefix -----------------------------------------------------

// Wine prefixes, with their drives as links, are made and read on Linux; on Windows the same
// paths are the system's own.
#ifndef _WIN32

std::string AirportFile(const std::vector<std::pair<std::string, std::string>>& airports) {
  std::vector<BglRecord> records;
  for (const auto& [ident, name] : airports) {
    BglRecord airport = quorvel::test::BglAirport(
        BglVersion::Fsx, {ident, 40.0 + ident[1] % 10, 5.0 + ident[2] % 10, 300, false});
    airport.Add(quorvel::test::BglName(name));
    airport.Add(quorvel::test::BglRunway(BglVersion::Fsx, {}));
    records.push_back(airport);
  }
  return BglFileWriter().Airports(records).Bytes();
}

std::vector<std::string> Names(const std::vector<Airport>& airports) {
  std::vector<std::string> names;
  for (const auto& airport : airports) {
    names.push_back(airport.code + " " + airport.name + (airport.addOn ? " (add-on)" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// A Wine prefix as Proton makes it: drive C with ProgramData and a user, and dosdevices/c: a link
// to it, through which Windows paths in the simulator's files reach the drive.
class PrefixFolder : public ScratchFolder {
 public:
  PrefixFolder() {
    std::filesystem::create_directories(drive());
    std::filesystem::create_directories(path() / "pfx" / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", path() / "pfx" / "dosdevices" / "c:");
  }
  std::filesystem::path drive() const { return path() / "pfx" / "drive_c"; }
  std::filesystem::path Put(const std::string& inDrive, std::string_view bytes) const {
    return WriteInTree(*this, "pfx/drive_c/" + inDrive, bytes);
  }
};

// FSX in the prefix: its own Scenery\World, an add-on area beside it, one on another folder of
// drive C named by a Windows path, an inactive one and one whose folder is missing; the layers
// are not in the areas' order.
class FsxInPrefix : public PrefixFolder {
 public:
  FsxInPrefix() {
    const std::string fsx = "Program Files (x86)/Microsoft Games/Microsoft Flight Simulator X/";
    m_folder = drive() / "Program Files (x86)" / "Microsoft Games" / "Microsoft Flight Simulator X";
    Put(fsx + "Scenery/World/SCENERY/world.bgl",
        AirportFile(
            {{"LSZH", "Zurich Stock"}, {"EDDF", "Frankfurt Stock"}, {"KSEA", "Seattle Stock"}}));
    Put(fsx + "Addon Scenery/Top/scenery/top.BGL", AirportFile({{"LSZH", "Zurich Top"}}));
    Put(fsx + "Addon Scenery/Off/scenery/off.bgl", AirportFile({{"KSEA", "Seattle Off"}}));
    Put("Addons/Middle/Scenery/middle.bgl",
        AirportFile({{"LSZH", "Zurich Middle"}, {"EDDF", "Frankfurt Middle"}}));
    m_cfg = Put("ProgramData/Microsoft/FSX/scenery.cfg", Crlf({"[General]",
                                                               "Title=FS World",
                                                               "Clean_on_Exit=TRUE",
                                                               "",
                                                               "[Area.001]",  // line 5
                                                               "Title=@IDS_WORLD",
                                                               "Local=scenery\\world",
                                                               "Layer=1",
                                                               "Active=TRUE",
                                                               "Required=TRUE",
                                                               "",
                                                               "[Area.002]",  // line 12
                                                               "Title=Z\xC3\xBCrich oben",
                                                               "Local=Addon Scenery\\Top",
                                                               "Layer=5",
                                                               "Active=TRUE",
                                                               "Required=FALSE",
                                                               "",
                                                               "[Area.003]",  // line 19
                                                               "Title=Z\xFCrich Mitte",
                                                               "Local=C:\\Addons\\Middle\\",
                                                               "Layer=3",
                                                               "Active=TRUE",
                                                               "Remote=",
                                                               "",
                                                               "[Area.004]",  // line 26
                                                               "Title=Off",
                                                               "Local=Addon Scenery\\Off",
                                                               "Layer=6",
                                                               "Active=FALSE",
                                                               "",
                                                               "[Area.005]",  // line 32
                                                               "Title=Gone",
                                                               "Local=Addon Scenery\\Gone",
                                                               "Layer=2",
                                                               "Active=TRUE"}));
  }
  const std::filesystem::path& folder() const { return m_folder; }
  const std::filesystem::path& cfg() const { return m_cfg; }

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_cfg;
};

TEST(FsxPrepar3dTest, FsxAreasByLayerInAPrefix) {
  const FsxInPrefix fsx;
  const WindowsFolders folders = WindowsFoldersOf(fsx.folder());
  ASSERT_TRUE(folders.prefix.has_value());
  EXPECT_EQ(*folders.prefix, fsx.path() / "pfx");

  const SimulatorScenery scenery = FindSimulatorScenery(FsxFamily::Fsx, fsx.folder(), {}, folders);
  std::vector<std::string> titles;
  std::vector<bool> addOn;
  for (const auto& layer : scenery.layers) {
    titles.push_back(layer.title);
    addOn.push_back(layer.addOn);
    EXPECT_EQ(layer.summarised, layer.addOn) << layer.title;
    EXPECT_EQ(layer.files.size(), 1U) << layer.title;
  }
  // The resource key gives way to the folder's name; the code page's title reads as UTF-8.
  EXPECT_EQ(titles, (std::vector<std::string>{"Scenery area 1, \"World\"",
                                              "Scenery area 3, \"Z\xC3\xBCrich Mitte\"",
                                              "Scenery area 2, \"Z\xC3\xBCrich oben\""}));
  EXPECT_EQ(addOn, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(scenery.leftOut,
            (std::vector<std::string>{
                QuotePath(fsx.cfg()) +
                ", line 34: the folder \"Addon Scenery\\Gone\" of scenery area 5 (" +
                QuotePath(fsx.folder() / "Addon Scenery" / "Gone") +
                ") does not exist; the area is left out"}));
  EXPECT_EQ(scenery.summary.at(0),
            "Scenery areas of " + QuotePath(fsx.cfg()) +
                ": 4 active (1 of the simulator's own Scenery folder), 1 inactive passed over.");

  // The highest layer wins; the inactive area's airport stays as the stock one gave it.
  const SourceRead read = ReadFsxPrepar3d(FsxFamily::Fsx, fsx.folder(), {});
  EXPECT_EQ(Names(read.airports),
            (std::vector<std::string>{"EDDF Frankfurt Middle (add-on)", "KSEA Seattle Stock",
                                      "LSZH Zurich Top (add-on)"}));
  EXPECT_EQ(read.leftOut, scenery.leftOut);
  EXPECT_NE(std::find(read.summary.begin(), read.summary.end(),
                      "The simulator's own scenery: 1 BGL file with 3 airport records."),
            read.summary.end());
}

TEST(FsxPrepar3dTest, SceneryCfgGivenOrInTheFolder) {
  const FsxInPrefix fsx;
  const auto folders = WindowsFoldersOf(fsx.folder());
  // Given, it replaces the simulator's own.
  const auto given =
      WriteInTree(fsx, "mine.cfg", "[Area.1]\nTitle=Only\nLocal=Addon Scenery\\Off\nLayer=1\n");
  const auto read = FindSimulatorScenery(FsxFamily::Fsx, fsx.folder(), given, folders);
  ASSERT_EQ(read.layers.size(), 1U);
  EXPECT_EQ(read.layers[0].title, "Scenery area 1, \"Only\"");
  EXPECT_EQ(read.summary.at(0), "Scenery areas of " + QuotePath(given) +
                                    ": 1 active (0 of the simulator's own Scenery folder), 0 "
                                    "inactive passed over.");
  try {
    FindSimulatorScenery(FsxFamily::Fsx, fsx.folder(), fsx.path() / "none.cfg", folders);
    ADD_FAILURE() << "a missing --scenery-cfg read";
  } catch (const ImportError& error) {
    EXPECT_EQ(std::string(error.what()), QuotePath(fsx.path() / "none.cfg") + " does not exist");
  }
  // Without ProgramData's file, the folder's own is the last resort.
  std::filesystem::remove(fsx.cfg());
  WriteInTree(fsx, std::filesystem::relative(fsx.folder(), fsx.path()) / "scenery.cfg",
              "[Area.7]\nTitle=Own\nLocal=Scenery\\World\nLayer=1\n");
  const auto own = FindSimulatorScenery(FsxFamily::Fsx, fsx.folder(), {}, folders);
  ASSERT_EQ(own.layers.size(), 1U);
  EXPECT_FALSE(own.layers[0].addOn);
  EXPECT_EQ(own.summary.at(0).find("Scenery areas of " + QuotePath(fsx.folder() / "scenery.cfg")),
            0U);
}

TEST(FsxPrepar3dTest, MissingOrNoFolderIsRefused) {
  const ScratchFolder folder;
  const auto file = WriteInTree(folder, "FSX", "a file");
  for (const auto& [path, message] :
       {std::pair{folder.path() / "missing",
                  QuotePath(folder.path() / "missing") + " does not exist"},
        std::pair{file, QuotePath(file) + " is not a folder"}}) {
    try {
      ReadFsxPrepar3d(FsxFamily::Fsx, path, {});
      ADD_FAILURE() << "read: " << PathText(path);
    } catch (const ImportError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(FsxPrepar3dTest, NoSceneryCfgNamesEveryPlaceLookedIn) {
  struct Case {
    FsxFamily family;
    std::string folderName;
    std::vector<std::string> inProgramData;
    std::string simulator;
  };
  for (const auto& c :
       {Case{FsxFamily::Fsx, "FSX", {"Microsoft/FSX", "Microsoft/FSX-SE"}, "FSX"},
        Case{FsxFamily::Fsx, "steamapps/common/FSX", {"Microsoft/FSX-SE", "Microsoft/FSX"}, "FSX"},
        Case{FsxFamily::Prepar3D, "Prepar3D v5", {"Lockheed Martin/Prepar3D v5"}, "Prepar3D"},
        Case{FsxFamily::Prepar3D,
             "P3D",
             {"Lockheed Martin/Prepar3D v6", "Lockheed Martin/Prepar3D v5",
              "Lockheed Martin/Prepar3D v4", "Lockheed Martin/Prepar3D v3",
              "Lockheed Martin/Prepar3D v2"},
             "Prepar3D"}}) {
    const PrefixFolder prefix;
    const auto folder = prefix.drive() / c.folderName;
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(prefix.drive() / "ProgramData");
    // Every place in the order tried, the last two joined by "and".
    std::vector<std::string> all;
    for (const auto& place : c.inProgramData) {
      all.push_back(QuotePath(prefix.drive() / "ProgramData" / place / "scenery.cfg"));
    }
    all.push_back(QuotePath(folder / "scenery.cfg"));
    std::string places;
    for (std::size_t i = 0; i < all.size(); ++i) {
      places += (i == 0 ? "" : i + 1 == all.size() ? " and " : ", ") + all[i];
    }
    try {
      ReadFsxPrepar3d(c.family, folder, {});
      ADD_FAILURE() << c.folderName << ": read without a scenery.cfg";
    } catch (const ImportError& error) {
      EXPECT_EQ(std::string(error.what()), "no scenery.cfg of " + c.simulator +
                                               " found; looked for " + places +
                                               ": give it with --scenery-cfg FILE")
          << c.folderName;
    }
  }
}

// Prepar3D v5 in the prefix: two areas; a package of add-ons.cfg with a layer between them; a
// package in the Documents folder without a layer, which goes on top; one switched off in the
// user's add-ons.cfg; a damaged add-on.xml and a package whose scenery folder is missing.
class Prepar3DInPrefix : public PrefixFolder {
 public:
  // `install`: where the simulator lies on drive C.
  explicit Prepar3DInPrefix(
      const std::string& install = "Program Files/Lockheed Martin/Prepar3D v5") {
    m_folder = drive() / install;
    Put(install + "/Scenery/World/scenery/world.bgl",
        AirportFile(
            {{"LSZH", "Zurich Stock"}, {"EDDF", "Frankfurt Stock"}, {"KSEA", "Seattle Stock"}}));
    Put(install + "/Addon Scenery/Three/scenery/three.bgl",
        AirportFile({{"LSZH", "Zurich Three"}, {"KSEA", "Seattle Three"}}));
    const std::string own = "ProgramData/Lockheed Martin/Prepar3D v5/";
    m_cfg =
        Put(own + "scenery.cfg", Crlf({"[Area.001]", "Title=@IDS_WORLD", "Local=Scenery\\World",
                                       "Layer=1", "Active=TRUE", "[Area.002]", "Title=Three",
                                       "Local=Addon Scenery\\Three", "Layer=3", "Active=TRUE"}));
    m_addOnsCfg = Put(own + "add-ons.cfg",
                      Crlf({"[Package.0]", "PATH=C:\\Addons\\Layer Two", "TITLE=Layer Two",
                            "ACTIVE=true", "REQUIRED=false", "", "[Package.1]",
                            "PATH=C:\\Addons\\Broken", "TITLE=Broken", "ACTIVE=true", "[Package.2]",
                            "PATH=C:\\Addons\\Hollow", "TITLE=Hollow", "ACTIVE=true"}));
    Put("Addons/Layer Two/add-on.xml",
        AddOnXml(Component("Scenery", "Airport", "Scenery", "2"), "Layer Two"));
    Put("Addons/Layer Two/Scenery/scenery/two.bgl",
        AirportFile({{"LSZH", "Zurich Two"}, {"EDDF", "Frankfurt Two"}}));
    Put("Addons/Broken/add-on.xml", "<SimBase.Document Type=\"AddOnXml\">\n<AddOn");
    Put("Addons/Broken/scenery/broken.bgl", AirportFile({{"KSEA", "Seattle Broken"}}));
    Put("Addons/Hollow/add-on.xml", AddOnXml(Component("Scenery", "Nothing", "Missing"), "Hollow"));
    const std::string documents = "users/steamuser/Documents/Prepar3D v5 Add-ons/";
    Put(documents + "On Top/add-on.xml", AddOnXml(Component("Scenery", "Z\xFCrich", "scenery") +
                                                      Component("Effects", "Smoke", "Effects"),
                                                  "On Top", "Windows-1252"));
    Put(documents + "On Top/scenery/top.bgl", AirportFile({{"LSZH", "Zurich On Top"}}));
    Put(documents + "Switched Off/add-on.xml",
        AddOnXml(Component("Scenery", "Off", "scenery"), "Switched Off"));
    Put(documents + "Switched Off/scenery/off.bgl", AirportFile({{"LSZH", "Zurich Off"}}));
    Put("users/steamuser/AppData/Roaming/Lockheed Martin/Prepar3D v5/add-ons.cfg",
        "[Package.0]\nPATH=C:\\users\\steamuser\\Documents\\Prepar3D v5 Add-ons\\Switched "
        "Off\nTITLE=Switched Off\nACTIVE=false\n");
  }
  const std::filesystem::path& folder() const { return m_folder; }
  // Where a Windows path of drive C leads: through the prefix's link to the drive.
  std::filesystem::path OnDriveC(const std::filesystem::path& inDrive) const {
    return path() / "pfx" / "dosdevices" / "c:" / inDrive;
  }

  std::filesystem::path m_folder, m_cfg, m_addOnsCfg;
};

TEST(FsxPrepar3dTest, Prepar3DPackagesAtTheirLayersOrOnTop) {
  const Prepar3DInPrefix p3d;
  const auto folders = WindowsFoldersOf(p3d.folder());
  ASSERT_EQ(folders.documents.size(), 1U);
  ASSERT_EQ(folders.appData.size(), 1U);
  const SimulatorScenery scenery =
      FindSimulatorScenery(FsxFamily::Prepar3D, p3d.folder(), {}, folders);
  std::vector<std::string> titles;
  for (const auto& layer : scenery.layers) {
    titles.push_back(layer.title + (layer.addOn ? " (add-on)" : ""));
  }
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "Scenery area 1, \"World\"",
                        "Add-on package \"Layer Two\", scenery \"Airport\" (add-on)",
                        "Scenery area 2, \"Three\" (add-on)",
                        "Add-on package \"On Top\", scenery \"Z\xC3\xBCrich\" (add-on)"}));
  EXPECT_EQ(scenery.leftOut,
            (std::vector<std::string>{
                QuotePath(p3d.OnDriveC("Addons/Broken/add-on.xml")) +
                    ", line 2: not well-formed XML: unclosed token; the package is left out",
                QuotePath(p3d.OnDriveC("Addons/Hollow/add-on.xml")) +
                    ", line 4: the scenery \"Nothing\" of the add-on package \"Hollow\" lies in "
                    "\"Missing\", which does not exist; the component is left out"}));
  const auto documents = p3d.drive() / "users" / "steamuser" / "Documents" / "Prepar3D v5 Add-ons";
  EXPECT_EQ(scenery.summary,
            (std::vector<std::string>{
                "Scenery areas of " + QuotePath(p3d.m_cfg) +
                    ": 2 active (1 of the simulator's own Scenery folder), 0 inactive passed "
                    "over.",
                "Add-on packages listed in " + QuotePath(p3d.m_addOnsCfg) + ": 3.",
                "Add-on packages listed in " +
                    QuotePath(p3d.drive() / "users" / "steamuser" / "AppData" / "Roaming" /
                              "Lockheed Martin" / "Prepar3D v5" / "add-ons.cfg") +
                    ": 0.",
                "Add-on packages found in " + QuotePath(documents) + ": 1."}));

  const SourceRead read = ReadFsxPrepar3d(FsxFamily::Prepar3D, p3d.folder(), {});
  EXPECT_EQ(Names(read.airports),
            (std::vector<std::string>{"EDDF Frankfurt Two (add-on)", "KSEA Seattle Three (add-on)",
                                      "LSZH Zurich On Top (add-on)"}));
  EXPECT_EQ(read.leftOut, scenery.leftOut);
}

// Installed in a folder whose name has no version, with the scenery.cfg given: the folder that
// holds the scenery.cfg tells the version, and so which add-on packages it loads.
TEST(FsxPrepar3dTest, VersionFromTheSceneryCfgFolder) {
  const Prepar3DInPrefix p3d("P3D");
  const SimulatorScenery scenery = FindSimulatorScenery(FsxFamily::Prepar3D, p3d.folder(),
                                                        p3d.m_cfg, WindowsFoldersOf(p3d.folder()));
  std::vector<std::string> titles;
  for (const auto& layer : scenery.layers) {
    titles.push_back(layer.title);
  }
  EXPECT_EQ(
      titles,
      (std::vector<std::string>{
          "Scenery area 1, \"World\"", "Add-on package \"Layer Two\", scenery \"Airport\"",
          "Scenery area 2, \"Three\"", "Add-on package \"On Top\", scenery \"Z\xC3\xBCrich\""}));
}

#endif  // _WIN32

// --- --scenery-cfg on the command line -----------------------------------------------------------

TEST(FsxPrepar3dOptionTest, SceneryCfgOnceAndWithOneSimulator) {
  struct Case {
    const char* label;
    std::vector<std::string> args;
    std::string message;  // empty: accepted
  };
  for (const auto& c : std::vector<Case>{
           {"WithFsx", {"--fsx", "f", "--scenery-cfg", "s.cfg"}, ""},
           {"WithPrepar3D", {"--scenery-cfg=s.cfg", "--prepar3d", "p"}, ""},
           {"Alone",
            {"--scenery-cfg", "s.cfg", "--bgl-scenery", "b"},
            "--scenery-cfg goes with --fsx or --prepar3d: give one of them as well"},
           {"Twice",
            {"--fsx", "f", "--scenery-cfg", "a.cfg", "--scenery-cfg", "b.cfg"},
            "--scenery-cfg names one file: give it once only"},
           {"BothSimulators",
            {"--fsx", "f", "--prepar3d", "p", "--scenery-cfg", "s.cfg"},
            "--scenery-cfg belongs to one simulator: give only one of --fsx or --prepar3d with "
            "it"}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "out.txt"});
    const auto parsed = ParseImportOptions(args);
    if (c.message.empty()) {
      ASSERT_TRUE(std::holds_alternative<ImportOptions>(parsed)) << c.label;
      EXPECT_EQ(std::get<ImportOptions>(parsed).extraPaths.at("--scenery-cfg"),
                std::vector<std::filesystem::path>{"s.cfg"})
          << c.label;
    } else {
      ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << c.label;
      EXPECT_EQ(std::get<CommandLineError>(parsed).message, c.message) << c.label;
    }
  }
}

// --- --prepar3d through the tool ---------------------------------------------------------------

#ifndef _WIN32

TEST(FsxPrepar3dToolTest, AddOnAirportWrittenWithRunwayFrequenciesAndGates) {
  const PrefixFolder prefix;
  const auto folder = prefix.drive() / "Prepar3D v5";
  prefix.Put("Prepar3D v5/Scenery/World/scenery/world.bgl", AirportFile({{"LOWS", "Salzburg"}}));
  prefix.Put(
      "ProgramData/Lockheed Martin/Prepar3D v5/scenery.cfg",
      Crlf({"[Area.001]", "Title=@IDS_WORLD", "Local=Scenery\\World", "Layer=1", "Active=TRUE",
            "[Area.002]", "Title=Gone", "Local=Addon Scenery\\Gone", "Layer=2", "Active=TRUE"}));
  prefix.Put("users/steamuser/Documents/Prepar3D v5 Add-ons/Innsbruck/add-on.xml",
             AddOnXml(Component("Scenery", "Innsbruck", "Scenery"), "Innsbruck"));
  BglRecord airport =
      quorvel::test::BglAirport(BglVersion::Prepar3D5, {"LOWI", 47.2602, 11.3439, 581, false});
  airport.Add(quorvel::test::BglName("Innsbruck Kranebitten"));
  airport.Add(quorvel::test::BglRunway(BglVersion::Prepar3D5, {4, 8, 0, 26, 0, 2000.0F, 45.0F, 0}));
  airport.Add(quorvel::test::BglCom(6, 120'100'000));  // tower
  airport.Add(quorvel::test::BglCom(8, 119'275'000));  // approach
  airport.Add(quorvel::test::BglParking(
      BglVersion::Prepar3D5,
      {BglParkingPlace{12, 1, 10, 24.0F, 0, 0}, BglParkingPlace{12, 2, 10, 18.0F, 0, 0}}));
  prefix.Put("users/steamuser/Documents/Prepar3D v5 Add-ons/Innsbruck/Scenery/scenery/lowi.bgl",
             BglFileWriter().Airports({airport}).Bytes());
  const auto output = prefix.path() / "out.txt";

  const auto result = test::RunTool({"--prepar3d", folder.string(), "--output", output.string()});
  // The missing area is named and makes the status 3; the rest is written.
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_NE(result.err.find("left out: " +
                            QuotePath(prefix.drive() / "ProgramData" / "Lockheed Martin" /
                                      "Prepar3D v5" / "scenery.cfg") +
                            ", line 8: the folder \"Addon Scenery\\Gone\" of scenery area 2"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.out.find("Add-on package \"Innsbruck\", scenery \"Innsbruck\": 1 BGL file "
                            "with 1 airport record."),
            std::string::npos)
      << result.out;
  EXPECT_EQ(test::WrittenCodes(output), (std::vector<std::string>{"LOWI", "LOWS"}));
  // The add-on airport's record: the tower makes airspace class D, one approach frequency, its
  // runway in feet, its gates with their radii.
  const auto lines = test::SplitCrLf(ReadBytes(output));
  const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("LOWI,");
  });
  ASSERT_NE(header, lines.end());
  ASSERT_GE(lines.end() - header, 6);
  EXPECT_EQ(std::vector<std::string>(header, header + 6),
            (std::vector<std::string>{
                "LOWI,N47 15.61,E011 20.63,581,D,1,Innsbruck Kranebitten,Austria", "{",
                "RUNWAY 08/26,6562,148,Asphalt", "PARKING Gate A 1,24 m,GATE HEAVY",
                "PARKING Gate A 2,18 m,GATE HEAVY", "}"}));
}

#endif  // _WIN32

}  // namespace
}  // namespace quorvel::importer
