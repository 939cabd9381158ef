// SPDX-License-Identifier: GPL-2.0-or-later
// MSFS 2020 packages: the package files each read and refused when damaged, the packages folder
// found from either folder, the loading order with and without Content.xml, stock and add-on
// packages, encrypted ones, names from language files, runway surfaces from material libraries,
// and --msfs through the tool.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "airport_data/record_format.h"
#include "bgl_writer.h"
#include "import/base/diagnostics.h"
#include "import/sources/bgl/bgl_file.h"
#include "import/sources/bgl/bgl_scenery.h"
#include "import/sources/msfs/msfs_files.h"
#include "import/sources/msfs/msfs_packages.h"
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

constexpr BglVersion kMsfs = BglVersion::Msfs2020;
constexpr const char* kGrassGuid = "{B037EA38-EDF8-4AE5-B41B-2CA423ADA3EF}";
constexpr const char* kUnknownGuid = "{00112233-4455-6677-8899-AABBCCDDEEFF}";

// A BGL file with one airport of `ident` named `name` (a text or a "TT:" key), with one runway
// of `material` (none: zeros) whose record says asphalt.
std::string AirportFile(const std::string& ident, const std::string& name,
                        const std::string& material = {}) {
  BglRecord airport =
      quorvel::test::BglAirport(kMsfs, {ident, 47.0 + ident[3] % 10, 8.5, 400, false});
  airport.Add(quorvel::test::BglName(name));
  airport.Add(quorvel::test::BglRunway(kMsfs, {4, 14, 0, 32, 0, 1000.0F, 30.0F, 0, material}));
  return BglFileWriter().Airports({airport}).Bytes();
}

std::string Layout(const std::vector<std::string>& paths) {
  std::string json = "{\n  \"content\": [\n";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    json += "    {\n      \"path\": \"" + paths[i] + "\",\n      \"size\": 10,\n" +
            "      \"date\": 132408483334580637\n    }" + (i + 1 < paths.size() ? "," : "") + "\n";
  }
  return json + "  ]\n}\n";
}

std::string LanguageFile(const std::map<std::string, std::string>& texts,
                         const std::string& language = "en-US") {
  std::string json = "{\n  \"LocalisationPackage\": {\n    \"Language\": \"" + language +
                     "\",\n    \"Strings\": {\n";
  std::size_t i = 0;
  for (const auto& [key, text] : texts) {
    json += "      \"" + key + "\": \"" + text + "\"" + (++i < texts.size() ? "," : "") + "\n";
  }
  return json + "    }\n  }\n}\n";
}

std::string MaterialLibrary(const std::map<std::string, std::string>& surfaceByGuid) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Library Version=\"1.1.0\">\n";
  for (const auto& [guid, surface] : surfaceByGuid) {
    xml += "  <Material Version=\"1.4.0\" Name=\"M\" Guid=\"" + guid + "\" SurfaceType=\"" +
           surface + "\" Type=\"CODE_DIFFUSE\">\n    <TagList><Tag>Runway</Tag></TagList>\n" +
           "  </Material>\n";
  }
  return xml + "</Library>\n";
}

// An MSFS installation put together in a scratch folder: packages with their manifest, layout
// and files, under <root>/Packages.
class Install {
 public:
  Install() { std::filesystem::create_directories(packages() / "Community"); }

  std::filesystem::path root() const { return m_folder.path(); }
  std::filesystem::path packages() const { return root() / "Packages"; }

  // A package at `where` ("Official/OneStore/fs-base", "Community/x"), its files listed in the
  // layout in the order given and written as given.
  std::filesystem::path Package(const std::string& where, const std::string& contentType,
                                const std::vector<std::pair<std::string, std::string>>& files) {
    // As the reader names it: with the system's separators.
    const auto folder = (packages() / where).make_preferred();
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : files) {
      paths.push_back(path);
      WriteInTree(m_folder, std::filesystem::path("Packages") / where / path, bytes);
    }
    WriteInTree(m_folder, std::filesystem::path("Packages") / where / "manifest.json",
                "{\n  \"dependencies\": [],\n  \"content_type\": \"" + contentType +
                    "\",\n  \"title\": \"" + where + "\",\n  \"package_version\": \"1.0.0\"\n}\n");
    WriteInTree(m_folder, std::filesystem::path("Packages") / where / "layout.json", Layout(paths));
    return folder;
  }
  // A scenery package with one airport file.
  std::filesystem::path Airport(const std::string& where, const std::string& ident,
                                const std::string& name) {
    return Package(where, "SCENERY", {{"scenery/world/airport.bgl", AirportFile(ident, name)}});
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    return WriteInTree(m_folder, name, bytes).make_preferred();
  }

 private:
  ScratchFolder m_folder;
};

std::vector<std::string> Titles(const MsfsScenery& scenery) {
  std::vector<std::string> titles;
  for (const auto& layer : scenery.layers) {
    titles.push_back(layer.title);
  }
  return titles;
}

// Each airport as "<code> <name>".
std::vector<std::string> Named(const std::vector<Airport>& airports) {
  std::vector<std::string> named;
  for (const auto& airport : airports) {
    named.push_back(airport.code + " " + airport.name);
  }
  return named;
}

const Airport& Only(const std::vector<Airport>& airports, const std::string& code) {
  const auto it = std::find_if(airports.begin(), airports.end(),
                               [&](const Airport& a) { return a.code == code; });
  if (it == airports.end()) {
    throw std::runtime_error("no airport " + code);
  }
  return *it;
}

// --- The package files one at a time --------------------------------------------------------

TEST(MsfsFilesTest, UserCfgNamesThePackagesFolder) {
  ScratchFolder folder;
  const auto userCfg = WriteInTree(folder, "UserCfg.opt",
                                   "{Graphics\r\n\tVersion 1.1\r\n}\r\n"
                                   "InstalledPackagesPathX \"C:\\wrong\"\r\n"
                                   "InstalledPackagesPath \"D:\\MSFS Packages\"\r\n");
  EXPECT_EQ(ReadInstalledPackagesPath(userCfg), std::optional<std::string>("D:\\MSFS Packages"));
  const auto without = WriteInTree(folder, "other/UserCfg.opt", "{Sound\r\n}\r\n");
  EXPECT_EQ(ReadInstalledPackagesPath(without), std::nullopt);
}

TEST(MsfsFilesTest, LayoutListsEachKindInItsOrder) {
  ScratchFolder folder;
  const auto layout = WriteInTree(
      folder, "layout.json",
      Layout({"scenery/b/second.BGL", "scenery/a/first.bgl", "ContentInfo/thumbnail.jpg",
              "scenery/world/x.bgl.fsarchive", "MaterialLibs/Lib/Library.xml",
              "texture/not-a-library.xml", "en-US.locPak", "de-DE.locPak"}));
  const MsfsLayout read = ReadLayout(layout);
  EXPECT_EQ(read.bglFiles,
            (std::vector<std::filesystem::path>{"scenery/b/second.BGL", "scenery/a/first.bgl"}));
  EXPECT_EQ(read.archives, std::vector<std::filesystem::path>{"scenery/world/x.bgl.fsarchive"});
  EXPECT_EQ(read.materialLibraries,
            std::vector<std::filesystem::path>{"MaterialLibs/Lib/Library.xml"});
  EXPECT_EQ(read.languageFiles, std::vector<std::filesystem::path>{"en-US.locPak"});
}

TEST(MsfsFilesTest, ManifestLanguageFileAndMaterialLibrary) {
  ScratchFolder folder;
  EXPECT_EQ(ReadManifestContentType(WriteInTree(
                folder, "manifest.json",
                "\xEF\xBB\xBF{\"title\": \"A\", \"content_type\": \"SCENERY\", \"x\": [1, {}]}")),
            "SCENERY");
  EXPECT_EQ(ReadManifestContentType(WriteInTree(folder, "none.json", "{\"title\": \"A\"}")), "");

  const auto texts = ReadLanguageFile(WriteInTree(
      folder, "en-US.locPak",
      "{\"LocalisationPackage\": {\"Language\": \"en-US\", \"Strings\": {\"AIRPORTLSZH.name\": "
      "\"Z\\u00fcrich\", \"AIRPORTLSZH.city\": 7, \"ATCCOM.X\": \"x\"}}}"));
  EXPECT_EQ(texts, (std::unordered_map<std::string, std::string>{
                       {"AIRPORTLSZH.name", "Z\xC3\xBCrich"}, {"ATCCOM.X", "x"}}));

  const auto surfaces = ReadMaterialLibrary(
      WriteInTree(folder, "Library.xml",
                  MaterialLibrary({{"{b037ea38-edf8-4ae5-b41b-2ca423ada3ef}", "GRASS_BUMPY"},
                                   {"{11111111-2222-3333-4444-555555555555}", "UNDEFINED"},
                                   {"22222222-2222-3333-4444-555555555555", "CONCRETE"}})));
  ASSERT_EQ(surfaces.size(), 2U);
  EXPECT_EQ(surfaces.at(kGrassGuid).name, "Grass");
  EXPECT_FALSE(surfaces.at(kGrassGuid).hard);
  EXPECT_EQ(surfaces.at("{22222222-2222-3333-4444-555555555555}").name, "Concrete");
  EXPECT_TRUE(surfaces.at("{22222222-2222-3333-4444-555555555555}").hard);
  // Another XML file under MaterialLibs is no library: nothing from it.
  EXPECT_TRUE(
      ReadMaterialLibrary(WriteInTree(folder, "Other.xml",
                                      "<Checklist><Material Guid=\"" + std::string(kGrassGuid) +
                                          "\" SurfaceType=\"GRASS\"/></Checklist>"))
          .empty());
}

TEST(MsfsFilesTest, ContentXmlInBothForms) {
  ScratchFolder folder;
  const MsfsContentList older = ReadContentXml(
      WriteInTree(folder, "old/Content.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Content>\r\n"
                  "  <Package name=\"fs-base\" active=\"true\"/>\r\n"
                  "  <Package name=\"my-airport\" active=\"False\"/>\r\n</Content>\r\n"));
  EXPECT_FALSE(older.byPriority);
  ASSERT_EQ(older.packages.size(), 2U);
  EXPECT_EQ(older.packages[1].name, "my-airport");
  EXPECT_TRUE(older.packages[0].active);
  EXPECT_FALSE(older.packages[1].active);

  const MsfsContentList newer = ReadContentXml(
      WriteInTree(folder, "new/Content.xml",
                  "<Priorities>\n  <Package name=\"fs-base\" priority=\"-3\"/>\n"
                  "  <Package name=\"navdata\" priority=\"3\" active=\"true\"/>\n</Priorities>\n"));
  EXPECT_TRUE(newer.byPriority);
  ASSERT_EQ(newer.packages.size(), 2U);
  EXPECT_EQ(newer.packages[0].priority, -3);
  EXPECT_EQ(newer.packages[1].priority, 3);
}

struct DamagedCase {
  const char* label;
  const char* name;  // the file's name, which decides the reader
  std::string bytes;
  std::string reason;  // after "<file>, "
};

void ReadAny(const std::filesystem::path& file) {
  const std::string name = PathText(file.filename());
  if (name == "manifest.json") {
    ReadManifestContentType(file);
  } else if (name == "layout.json") {
    ReadLayout(file);
  } else if (name == "en-US.locPak") {
    ReadLanguageFile(file);
  } else if (name == "Library.xml") {
    ReadMaterialLibrary(file);
  } else {
    ReadContentXml(file);
  }
}

class MsfsDamagedFileTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(MsfsDamagedFileTest, NamesFileAndLine) {
  const DamagedCase& c = GetParam();
  ScratchFolder folder;
  const auto file = WriteInTree(folder, c.name, c.bytes);
  try {
    ReadAny(file);
    ADD_FAILURE() << "read without an error";
  } catch (const ImportError& error) {
    EXPECT_EQ(error.what(), QuotePath(file) + ", " + c.reason);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MsfsDamagedFileTest,
    ::testing::Values(
        DamagedCase{"ManifestCutShort", "manifest.json", "{\n  \"content_type\": \"SCEN",
                    "line 2: not well-formed JSON: syntax error while parsing value - invalid "
                    "string: missing closing quote; last read: '\"SCEN'"},
        DamagedCase{"ManifestContentTypeNumber", "manifest.json",
                    "{\n  \"title\": \"x\",\n  \"content_type\": 3\n}",
                    "line 3: \"content_type\" is not text"},
        DamagedCase{"ManifestNoObject", "manifest.json", "[\"SCENERY\"]",
                    "line 1: the file holds no JSON object"},
        DamagedCase{"LayoutWithoutContent", "layout.json", "{\n  \"files\": []\n}\n",
                    "line 3: the file has no \"content\" list"},
        DamagedCase{"LayoutContentNoList", "layout.json", "{\"content\": {}}",
                    "line 1: \"content\" is not a list"},
        DamagedCase{"LayoutEntryWithoutPath", "layout.json",
                    "{\"content\": [\n{\"path\": \"a.bgl\"},\n{\"size\": 3}\n]}",
                    "line 3: entry 2 of \"content\" has no \"path\""},
        DamagedCase{"LayoutPathNumber", "layout.json", "{\"content\": [\n\n{\"path\": 12}]}",
                    "line 3: the \"path\" of entry 1 of \"content\" is not text"},
        DamagedCase{"LayoutPathLeavesThePackage", "layout.json",
                    "{\"content\": [{\"path\": \"scenery/../../other/a.bgl\"}]}",
                    "line 1: entry 1 of \"content\" names \"scenery/../../other/a.bgl\", which "
                    "lies outside the package"},
        DamagedCase{"LayoutTrailingComma", "layout.json",
                    "{\"content\": [\n  {\"path\": \"a.bgl\"},\n]}",
                    "line 3: not well-formed JSON: syntax error while parsing value - unexpected "
                    "']'; expected '[', '{', or a literal"},
        DamagedCase{"LanguageStringsNoObject", "en-US.locPak",
                    "{\"LocalisationPackage\": {\n\"Strings\": [\"a\"]}}",
                    "line 2: \"Strings\" is not an object"},
        DamagedCase{"LanguageCutShort", "en-US.locPak",
                    "{\"LocalisationPackage\": {\n\"Strings\": {\n\"AIRPORTLSZH.name\": \"Z\"",
                    "line 3: not well-formed JSON: syntax error while parsing object - unexpected "
                    "end of input; expected '}'"},
        DamagedCase{"MaterialLibraryNotWellFormed", "Library.xml",
                    "<Library>\n<Material Guid=\"{1}\" SurfaceType=\"GRASS\">\n</Library>\n",
                    "line 3: not well-formed XML: mismatched tag"},
        DamagedCase{"MaterialLibraryDoctype", "Library.xml",
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE Library [<!ENTITY a \"b\">]>\n<Library/>",
                    "line 2: a document type declaration (<!DOCTYPE ...>), which this file never "
                    "has"},
        DamagedCase{"ContentOtherRoot", "Content.xml", "<?xml version=\"1.0\"?>\n\n<Packages/>",
                    "line 3: the root element is <Packages>, neither <Content> nor <Priorities>"},
        DamagedCase{"ContentPriorityNoNumber", "Content.xml",
                    "<Priorities>\n<Package name=\"a\" priority=\"high\"/>\n</Priorities>",
                    "line 2: the package \"a\" has the priority \"high\", not a whole number"},
        DamagedCase{"ContentNoPriority", "Content.xml",
                    "<Priorities>\n<Package name=\"a\"/>\n</Priorities>",
                    "line 2: the package \"a\" has no priority"},
        DamagedCase{"ContentActiveNeither", "Content.xml",
                    "<Content>\n<Package name=\"a\" active=\"yes\"/>\n</Content>",
                    "line 2: the package \"a\" is active=\"yes\", neither true nor false"},
        DamagedCase{"ContentPackageWithoutName", "Content.xml",
                    "<Content>\n\n<Package active=\"true\"/>\n</Content>",
                    "line 3: a <Package> without a name"},
        DamagedCase{"ContentCutShort", "Content.xml", "<Content>\n<Package name=\"a\"/>\n",
                    "line 3: not well-formed XML: no element found"}),
    [](const auto& info) { return std::string(info.param.label); });

// --- The packages folder ----------------------------------------------------------------------

TEST(MsfsFolderTest, PackagesFolderOrTheFolderOfUserCfg) {
  Install install;
  install.Airport("Official/Steam/fs-base-genericairports", "LSZH", "Base");
  install.Airport("Community/my-lszh", "LSZH", "Mine");
  const std::vector<std::string> titles = {"MSFS package \"fs-base-genericairports\"",
                                           "Community package \"my-lszh\""};
  EXPECT_EQ(Titles(FindMsfsScenery(install.packages())), titles);

  // UserCfg.opt, as the simulator writes it with CR LF, names the packages folder.
  install.Write("Settings/UserCfg.opt", "{Video\r\n}\r\nInstalledPackagesPath \"" +
                                            PathText(install.packages()) + "\"\r\n");
  const MsfsScenery scenery = FindMsfsScenery(install.root() / "Settings");
  EXPECT_EQ(Titles(scenery), titles);
  EXPECT_EQ(scenery.packagesFolder, install.packages());
  EXPECT_EQ(scenery.summary.at(0),
            "MSFS 2020 packages folder " + QuotePath(install.packages()) + ", named by " +
                QuotePath(install.root() / "Settings" / "UserCfg.opt") + ".");
}

#ifndef _WIN32
// Inside a Wine or Proton prefix the Windows path of UserCfg.opt lies on one of its drives.
TEST(MsfsFolderTest, UserCfgInsideAWinePrefix) {
  Install install;
  const std::string prefix = "prefix";
  install.Write(prefix +
                    "/drive_c/users/me/AppData/Roaming/Microsoft Flight Simulator/"
                    "UserCfg.opt",
                "InstalledPackagesPath \"D:\\MSFS\\Packages\"\r\n");
  install.Write(prefix + "/dosdevices/d:/MSFS/Packages/Community/x/readme.txt", "x");
  install.Write(prefix + "/dosdevices/d:/MSFS/Packages/Community/x/manifest.json",
                "{\"content_type\": \"SCENERY\"}");
  install.Write(prefix + "/dosdevices/d:/MSFS/Packages/Community/x/layout.json", Layout({"a.bgl"}));
  install.Write(prefix + "/dosdevices/d:/MSFS/Packages/Community/x/a.bgl",
                AirportFile("EGLL", "Heathrow"));
  const MsfsScenery scenery = FindMsfsScenery(
      install.root() / prefix / "drive_c/users/me/AppData/Roaming/Microsoft Flight Simulator");
  EXPECT_EQ(scenery.packagesFolder,
            install.root() / prefix / "dosdevices" / "d:" / "MSFS" / "Packages");
  EXPECT_EQ(Titles(scenery), std::vector<std::string>{"Community package \"x\""});
}
#endif

// The packages of the Microsoft Store and of Steam each lie in a folder of their own; others
// directly in Official are none the simulator reads.
TEST(MsfsFolderTest, OfficialWithoutTheStoreFolders) {
  Install install;
  install.Airport("Official/fs-base-genericairports", "LSZH", "Base");
  install.Airport("Community/my-lszh", "LSZH", "Mine");
  const MsfsScenery scenery = FindMsfsScenery(install.packages());
  EXPECT_EQ(Titles(scenery), std::vector<std::string>{"Community package \"my-lszh\""});
  EXPECT_EQ(scenery.summary.at(1), QuotePath(install.packages() / "Official") +
                                       " holds neither a \"OneStore\" nor a \"Steam\" folder: "
                                       "no Official package is read.");
}

TEST(MsfsFolderTest, WhatIsMissingIsNamed) {
  Install install;
  install.Write("Empty/readme.txt", "x");
  install.Write("NoLine/UserCfg.opt", "{Sound\r\n}\r\n");
  install.Write("Elsewhere/UserCfg.opt",
                "InstalledPackagesPath \"" + PathText(install.root() / "Missing") + "\"\r\n");
  install.Write("Bare/UserCfg.opt",
                "InstalledPackagesPath \"" + PathText(install.root() / "Empty") + "\"\r\n");
  struct Case {
    std::filesystem::path folder;
    std::string message;
  };
  const auto root = install.root();
  for (const auto& c : {
           Case{root / "Empty", QuotePath(root / "Empty") +
                                    " is neither MSFS 2020's packages folder (it holds no "
                                    "\"Official\" or \"Community\" folder) nor the folder of its "
                                    "UserCfg.opt (there is none)"},
           Case{root / "NoLine", QuotePath(root / "NoLine" / "UserCfg.opt") +
                                     " has no line InstalledPackagesPath \"...\" naming the "
                                     "packages folder"},
           Case{root / "Elsewhere", QuotePath(root / "Elsewhere" / "UserCfg.opt") +
                                        " names the packages folder " +
                                        QuotePath(root / "Missing") + ", which does not exist"},
           Case{root / "Bare", QuotePath(root / "Bare" / "UserCfg.opt") +
                                   " names the packages folder " + QuotePath(root / "Empty") +
                                   ", which holds neither an \"Official\" nor a \"Community\" "
                                   "folder"},
           Case{root / "None", QuotePath(root / "None") + " does not exist"},
       }) {
    try {
      FindMsfsScenery(c.folder);
      ADD_FAILURE() << "found packages in " << PathText(c.folder);
    } catch (const ImportError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

// --- The loading order ------------------------------------------------------------------------

class MsfsOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_install.Airport("Official/OneStore/fs-base-genericairports", "LSZH", "Generic");
    m_install.Airport("Official/OneStore/asobo-airport-lszh-zurich", "LSZH", "Asobo");
    m_install.Airport("Community/b-lszh", "LSZH", "B");
    m_install.Airport("Community/a-lszh", "LSZH", "A");
    m_install.Package("Community/a-livery", "LIVERY", {{"texture/a.dds", "dds"}});
  }

  // The layers' titles and the name Zurich ends up with.
  std::pair<std::vector<std::string>, std::string> Read() {
    const MsfsScenery scenery = FindMsfsScenery(m_install.packages());
    EXPECT_TRUE(scenery.leftOut.empty()) << scenery.leftOut.front();
    const BglScenery read = ReadBglLayers(scenery.layers);
    return {Titles(scenery), read.airports.empty() ? "" : Only(read.airports, "LSZH").name};
  }

  Install m_install;
};

TEST_F(MsfsOrderTest, WithoutContentXmlOfficialBelowCommunityEachByName) {
  EXPECT_EQ(Read(),
            std::make_pair(std::vector<std::string>{"MSFS package \"asobo-airport-lszh-zurich\"",
                                                    "MSFS package \"fs-base-genericairports\"",
                                                    "Community package \"a-lszh\"",
                                                    "Community package \"b-lszh\""},
                           std::string("B")));
  const auto summary = FindMsfsScenery(m_install.packages()).summary;
  EXPECT_NE(
      std::find(summary.begin(), summary.end(),
                "MSFS 2020 package order: no " + QuotePath(m_install.packages() / "Content.xml") +
                    "; every package counts, the Official ones below the Community ones, "
                    "each by name."),
      summary.end());
}

TEST_F(MsfsOrderTest, ContentXmlOrdersAndDisables) {
  struct Case {
    const char* label;
    std::string contentXml;
    std::vector<std::string> titles;
    std::string name;
  };
  const std::vector<Case> cases = {
      {"OlderListLowestFirstUnlistedOnTop",
       "<Content>\r\n  <Package name=\"fs-base-genericairports\" active=\"true\"/>\r\n"
       "  <Package name=\"b-lszh\" active=\"true\"/>\r\n"
       "  <Package name=\"asobo-airport-lszh-zurich\" active=\"true\"/>\r\n"
       "  <Package name=\"A-LSZH\" active=\"false\"/>\r\n</Content>\r\n",
       {"MSFS package \"fs-base-genericairports\"", "Community package \"b-lszh\"",
        "MSFS package \"asobo-airport-lszh-zurich\""},
       "Asobo"},
      {"OlderListOfSome",
       "<Content>\n  <Package name=\"b-lszh\" active=\"true\"/>\n</Content>\n",
       {"Community package \"b-lszh\"", "MSFS package \"asobo-airport-lszh-zurich\"",
        "MSFS package \"fs-base-genericairports\"", "Community package \"a-lszh\""},
       "A"},
      {"NewerPrioritiesOthersAtZero",
       "<Priorities>\n  <Package name=\"a-lszh\" priority=\"2\"/>\n"
       "  <Package name=\"b-lszh\" priority=\"-1\"/>\n"
       "  <Package name=\"fs-base-genericairports\" priority=\"-3\"/>\n</Priorities>\n",
       {"MSFS package \"fs-base-genericairports\"", "Community package \"b-lszh\"",
        "MSFS package \"asobo-airport-lszh-zurich\"", "Community package \"a-lszh\""},
       "A"},
      {"NewerWithADisabledPackage",
       "<Priorities>\n  <Package name=\"asobo-airport-lszh-zurich\" priority=\"5\"/>\n"
       "  <Package name=\"b-lszh\" priority=\"0\" active=\"false\"/>\n</Priorities>\n",
       {"MSFS package \"fs-base-genericairports\"", "Community package \"a-lszh\"",
        "MSFS package \"asobo-airport-lszh-zurich\""},
       "Asobo"},
  };
  for (const auto& c : cases) {
    m_install.Write("Packages/Content.xml", c.contentXml);
    EXPECT_EQ(Read(), std::make_pair(c.titles, c.name)) << c.label;
  }
}

// Content.xml lies beside UserCfg.opt, not in the packages folder that it names.
TEST_F(MsfsOrderTest, ContentXmlBesideUserCfg) {
  m_install.Write("Settings/UserCfg.opt",
                  "InstalledPackagesPath \"" + PathText(m_install.packages()) + "\"\r\n");
  m_install.Write("Settings/Content.xml",
                  "<Content><Package name=\"b-lszh\" active=\"false\"/></Content>");
  const MsfsScenery scenery = FindMsfsScenery(m_install.root() / "Settings");
  EXPECT_EQ(Titles(scenery).back(), "Community package \"a-lszh\"");
  EXPECT_EQ(Titles(scenery).size(), 3U);
  EXPECT_NE(std::find(scenery.summary.begin(), scenery.summary.end(),
                      "MSFS 2020 package order: from " +
                          QuotePath(m_install.root() / "Settings" / "Content.xml") +
                          " (list); disabled there: 1 package."),
            scenery.summary.end());
}

TEST_F(MsfsOrderTest, DamagedContentXmlLeavesTheDefaultOrder) {
  const auto contentXml = m_install.Write("Packages/Content.xml",
                                          "<Content>\n<Package name=\"b-lszh\" active=\"no\"/>");
  const MsfsScenery scenery = FindMsfsScenery(m_install.packages());
  EXPECT_EQ(Titles(scenery).size(), 4U);
  EXPECT_EQ(Titles(scenery).back(), "Community package \"b-lszh\"");
  EXPECT_EQ(scenery.leftOut,
            std::vector<std::string>{QuotePath(contentXml) +
                                     ", line 2: the package \"b-lszh\" is active=\"no\", neither "
                                     "true nor false; the packages are read in their default "
                                     "order"});
  EXPECT_NE(std::find(scenery.summary.begin(), scenery.summary.end(),
                      "MSFS 2020 package order: " + QuotePath(contentXml) +
                          " is damaged; every package counts, the Official ones below the "
                          "Community ones, each by name."),
            scenery.summary.end());
}

// --- Stock, add-on, encrypted ---------------------------------------------------------------

TEST(MsfsPackagesTest, StockMarketplaceAndCommunityPackages) {
  Install install;
  install.Airport("Official/OneStore/fs-base-genericairports", "EDDF", "Frankfurt");
  install.Airport("Official/OneStore/microsoft-airport-eddm", "EDDM", "Munich");
  install.Airport("Official/OneStore/orbx-airport-eddh", "EDDH", "Hamburg");
  install.Airport("Community/my-eddb", "EDDB", "Berlin");
  const MsfsScenery scenery = FindMsfsScenery(install.packages());
  struct Expected {
    std::string title;
    bool addOn;
    bool summarised;
  };
  const std::vector<Expected> expected = {
      {"MSFS package \"fs-base-genericairports\"", false, false},
      {"MSFS package \"microsoft-airport-eddm\"", false, false},
      {"Marketplace package \"orbx-airport-eddh\"", true, true},
      {"Community package \"my-eddb\"", true, true},
  };
  ASSERT_EQ(scenery.layers.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(scenery.layers[i].title, expected[i].title);
    EXPECT_EQ(scenery.layers[i].addOn, expected[i].addOn) << expected[i].title;
    EXPECT_EQ(scenery.layers[i].summarised, expected[i].summarised) << expected[i].title;
  }
  const BglScenery read = ReadBglLayers(scenery.layers);
  EXPECT_FALSE(Only(read.airports, "EDDM").addOn);
  EXPECT_TRUE(Only(read.airports, "EDDH").addOn);
  EXPECT_TRUE(Only(read.airports, "EDDB").addOn);
  EXPECT_EQ(read.summary.at(0), "The simulator's own scenery: 2 BGL files with 2 airport records.");
  EXPECT_EQ(read.summary.at(1),
            "Marketplace package \"orbx-airport-eddh\": 1 BGL file with 1 "
            "airport record.");
}

TEST(MsfsPackagesTest, EncryptedPackagesAreNamedAndTheirOpenFilesRead) {
  Install install;
  install.Package("Official/OneStore/vendor-airport-egll", "SCENERY",
                  {{"scenery/world/egll.bgl.fsarchive", "encrypted bytes"},
                   {"scenery/world/egll-open.bgl", AirportFile("EGLL", "Heathrow")}});
  install.Package(
      "Official/OneStore/vendor-airport-egkk", "SCENERY",
      {{"scenery/egkk.bgl.fsarchive", "encrypted"}, {"scenery/egkk-2.bgl.fsarchive", "encrypted"}});
  const MsfsScenery scenery = FindMsfsScenery(install.packages());
  EXPECT_TRUE(scenery.leftOut.empty());
  const std::vector<std::string> lines = {
      "MSFS package \"vendor-airport-egkk\" is encrypted: its layout lists 2 .fsarchive files, "
      "which cannot be read and are left out.",
      "MSFS package \"vendor-airport-egll\" is encrypted: its layout lists 1 .fsarchive file, "
      "which cannot be read and are left out; its 1 unencrypted BGL file are read."};
  for (const auto& line : lines) {
    EXPECT_NE(std::find(scenery.summary.begin(), scenery.summary.end(), line),
              scenery.summary.end())
        << line;
  }
  EXPECT_EQ(Named(ReadBglLayers(scenery.layers).airports),
            std::vector<std::string>{"EGLL Heathrow"});
}

// --- Names and surfaces looked up -------------------------------------------------------------

TEST(MsfsLookupsTest, NameKeysFromThePackageElseTheBasePackage) {
  Install install;
  install.Package("Official/OneStore/fs-base", "CORE",
                  {{"en-US.locPak", LanguageFile({{"AIRPORTLSZH.name", "Zurich Base"},
                                                  {"AIRPORTLSGG.name", "Geneva Base"}})},
                   {"de-DE.locPak", LanguageFile({{"AIRPORTLSME.name", "Emmen"}}, "de-DE")}});
  install.Package("Community/swiss", "SCENERY",
                  {{"en-US.locPak", LanguageFile({{"AIRPORTLSZH.name", "Z\\u00fcrich Kloten"}})},
                   {"scenery/a.bgl", AirportFile("LSZH", "TT:AIRPORTLSZH.name")},
                   {"scenery/b.bgl", AirportFile("LSGG", "TT:AIRPORTLSGG.name")},
                   {"scenery/c.bgl", AirportFile("LSME", "TT:AIRPORTLSME.name")},
                   {"scenery/d.bgl", AirportFile("LSZB", "Bern-Belp")}});
  const BglScenery read = ReadBglLayers(FindMsfsScenery(install.packages()).layers);
  EXPECT_EQ(Named(read.airports),
            (std::vector<std::string>{"LSZH Z\xFC"
                                      "rich Kloten",
                                      "LSGG Geneva Base", "LSME ", "LSZB Bern-Belp"}));
}

TEST(MsfsLookupsTest, RunwayMaterialsFromTheMaterialLibraries) {
  Install install;
  install.Package("Official/OneStore/fs-base-material-lib", "CORE",
                  {{"MaterialLibs/Base/Library.xml", MaterialLibrary({{kGrassGuid, "GRASS"}})}});
  install.Package("Community/strips", "SCENERY",
                  {{"scenery/a.bgl", AirportFile("LSZG", "Grenchen", kGrassGuid)},
                   {"scenery/b.bgl", AirportFile("LSZT", "Lommis", kUnknownGuid)},
                   {"scenery/c.bgl", AirportFile("LSZP", "Biel")}});
  const BglScenery read = ReadBglLayers(FindMsfsScenery(install.packages()).layers);
  ASSERT_EQ(read.airports.size(), 3U);
  const Runway& grass = Only(read.airports, "LSZG").runways.at(0);
  EXPECT_EQ(grass.surface, "Grass");
  EXPECT_FALSE(grass.hardSurface);
  // Unnamed by any library: the record's own surface code.
  EXPECT_EQ(Only(read.airports, "LSZT").runways.at(0).surface, "Asphalt");
  EXPECT_TRUE(Only(read.airports, "LSZT").runways.at(0).hardSurface);
  EXPECT_EQ(Only(read.airports, "LSZP").runways.at(0).surface, "Asphalt");
}

// The BGL reader with lookups of its own: what it takes from them and what it falls back to.
TEST(MsfsLookupsTest, BglReaderAsksTheLookupsThenThoseBelow) {
  auto below = std::make_shared<BglLookups>();
  below->names = {{"AIRPORTEGLL.name", "London Heathrow"}, {"AIRPORTEGKK.name", "Gatwick"}};
  below->surfaces = {{kGrassGuid, Surface{"Grass", false}}};
  BglLookups lookups;
  lookups.names = {{"AIRPORTEGLL.name", "Heathrow"}};
  lookups.below = below;
  struct Case {
    std::string name, material, expectedName, expectedSurface;
  };
  for (const auto& c : {Case{"TT:AIRPORTEGLL.name", kGrassGuid, "Heathrow", "Grass"},
                        Case{"TT:AIRPORTEGKK.name", kUnknownGuid, "Gatwick", "Asphalt"},
                        Case{"TT:AIRPORTEGLC.name", "", "", "Asphalt"},
                        Case{"City Airport", "", "City Airport", "Asphalt"}}) {
    const BglFile file = ParseBgl(AirportFile("EGLL", c.name, c.material), "t.bgl", &lookups);
    ASSERT_EQ(file.airports.size(), 1U);
    EXPECT_EQ(file.airports[0].airport.name, c.expectedName) << c.name;
    EXPECT_EQ(file.airports[0].airport.runways.at(0).surface, c.expectedSurface) << c.name;
  }
  // Without lookups a key names nothing and the material is not asked for.
  const BglFile plain = ParseBgl(AirportFile("EGLL", "TT:AIRPORTEGLL.name", kGrassGuid), "t.bgl");
  EXPECT_EQ(plain.airports.at(0).airport.name, "");
  EXPECT_EQ(plain.airports.at(0).airport.runways.at(0).surface, "Asphalt");
}

// --- Damaged package files ----------------------------------------------------------------------

TEST(MsfsPackagesTest, DamagedPackageFilesLeaveOutThatPackageOrLookup) {
  Install install;
  install.Package("Official/OneStore/fs-base", "CORE",
                  {{"en-US.locPak", LanguageFile({{"AIRPORTLSZH.name", "Zurich Base"}})}});
  install.Package("Official/OneStore/fs-base-material-lib", "CORE",
                  {{"MaterialLibs/Base/Library.xml", "<Library>\n<Material>\n</Library>"}});
  install.Airport("Community/good", "LSGG", "Geneva");
  const auto badManifest = install.Airport("Community/bad-manifest", "LSZB", "Bern");
  install.Write("Packages/Community/bad-manifest/manifest.json", "{\"content_type\": SCENERY}");
  const auto badLayout = install.Airport("Community/bad-layout", "LSZG", "Grenchen");
  install.Write("Packages/Community/bad-layout/layout.json", "{\"content\": [\n{\"path\": 1}]}");
  const auto badLanguage =
      install.Package("Community/bad-language", "SCENERY",
                      {{"en-US.locPak", "{\"LocalisationPackage\": \n\"en-US\"}"},
                       {"scenery/a.bgl", AirportFile("LSZH", "TT:AIRPORTLSZH.name", kGrassGuid)}});
  const auto cut = AirportFile("LSME", "Emmen");
  const auto badBgl =
      install.Package("Community/bad-bgl", "SCENERY", {{"a.bgl", cut.substr(0, cut.size() - 1)}});

  const MsfsScenery scenery = FindMsfsScenery(install.packages());
  const BglScenery read = ReadBglLayers(scenery.layers);
  // The language file's damage leaves the base package's names; the library's leaves the
  // runway's own surface code.
  EXPECT_EQ(Named(read.airports), (std::vector<std::string>{"LSZH Zurich Base", "LSGG Geneva"}));
  EXPECT_EQ(Only(read.airports, "LSZH").runways.at(0).surface, "Asphalt");
  const std::vector<std::string> leftOut = {
      QuotePath(install.packages() / "Official" / "OneStore" / "fs-base-material-lib" /
                "MaterialLibs" / "Base" / "Library.xml") +
          ", line 3: not well-formed XML: mismatched tag; the material library is left out",
      QuotePath(badLanguage / "en-US.locPak") +
          ", line 2: \"LocalisationPackage\" is not an object; the language file is left out",
      QuotePath(badLayout / "layout.json") +
          ", line 2: the \"path\" of entry 1 of \"content\" is not text; the package "
          "\"bad-layout\" is left out",
      QuotePath(badManifest / "manifest.json") +
          ", line 1: not well-formed JSON: syntax error while parsing value - invalid literal; "
          "last read: '\"content_type\": S'; the package \"bad-manifest\" is left out",
  };
  EXPECT_EQ(scenery.leftOut, leftOut);
  ASSERT_EQ(read.leftOut.size(), 1U);
  EXPECT_EQ(read.leftOut[0].rfind(QuotePath(badBgl / "a.bgl") + ", byte ", 0), 0U)
      << read.leftOut[0];
}

// --- --msfs through the tool --------------------------------------------------------------------

TEST(MsfsToolTest, CommunityAirportWithRunwaysAndParking) {
  Install install;
  BglRecord airport = quorvel::test::BglAirport(kMsfs, {"LSZH", 47.4647, 8.5492, 432, false});
  airport.Add(quorvel::test::BglName("TT:AIRPORTLSZH.name"))
      .Add(quorvel::test::BglRunway(kMsfs, {4, 14, 0, 32, 0, 3300.0F, 60.0F, 0, kGrassGuid}))
      .Add(quorvel::test::BglRunway(kMsfs, {0, 10, 0, 28, 0, 2500.0F, 60.0F, 0}))
      .Add(quorvel::test::BglParking(kMsfs, {BglParkingPlace{12, 3, 10, 30.0F, 0, 0},
                                             BglParkingPlace{1, 7, 2, 12.6F, 0, 13}}));
  install.Package("Community/zurich-airport", "SCENERY",
                  {{"scenery/world/lszh.bgl", BglFileWriter().Airports({airport}).Bytes()},
                   {"en-US.locPak", LanguageFile({{"AIRPORTLSZH.name", "Zurich Kloten"}})},
                   {"MaterialLibs/Lib/Library.xml", MaterialLibrary({{kGrassGuid, "CONCRETE"}})}});
  const auto output = install.root() / "out.txt";
  const auto result =
      test::RunTool({"--msfs", install.packages().string(), "--output", output.string()});
  ASSERT_EQ(result.status, 0) << result.err;
  const auto lines = test::SplitCrLf(ReadBytes(output));
  ASSERT_EQ(lines.size(), 7U) << ReadBytes(output);
  EXPECT_EQ(lines[0].rfind("LSZH,N47 27.88,E008 32.95,432,", 0), 0U) << lines[0];
  EXPECT_NE(lines[0].find(",Zurich Kloten,"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "{");
  EXPECT_EQ(lines[2], "RUNWAY 14/32,10827,197,Concrete");
  EXPECT_EQ(lines[3], "RUNWAY 10/28,8202,197,Concrete");
  EXPECT_EQ(lines[4], "PARKING Gate A 3,30 m,GATE HEAVY");
  EXPECT_EQ(lines[5], "PARKING Ramp GA 7B,13 m,RAMP GA SMALL");
  EXPECT_EQ(lines[6], "}");
  EXPECT_NE(result.out.find("Community package \"zurich-airport\": 1 BGL file with 1 airport "
                            "record."),
            std::string::npos)
      << result.out;
}

TEST(MsfsToolTest, DamagedPackageEndsWithStatusThree) {
  Install install;
  install.Airport("Community/good", "LSGG", "Geneva");
  const auto bad = install.Airport("Community/bad", "LSZH", "Zurich");
  install.Write("Packages/Community/bad/layout.json", "{\"content\": 3}");
  const auto output = install.root() / "out.txt";
  const auto result =
      test::RunTool({"--msfs", install.packages().string(), "--output", output.string()});
  EXPECT_EQ(result.status, 3) << result.err;
  EXPECT_EQ(test::WrittenCodes(output), std::vector<std::string>{"LSGG"});
  EXPECT_NE(result.err.find("random-quorvel-import: left out: " + QuotePath(bad / "layout.json") +
                            ", line 1: \"content\" is not a list; the package \"bad\" is left "
                            "out\n"),
            std::string::npos)
      << result.err;
}

}  // namespace
}  // namespace quorvel::importer
