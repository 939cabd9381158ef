// SPDX-License-Identifier: GPL-2.0-or-later
// Which frequency types are approach control or a tower, and when two frequencies are one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "import/airport/frequencies.h"

namespace quorvel::importer {
namespace {

struct UseCase {
  const char* label;
  std::string type;
  std::string description;
  bool approach;
  bool tower;
};

// Tests name the case by its label instead of dumping its bytes.
void PrintTo(const UseCase& c, std::ostream* os) {
  *os << c.label;
}

class ClassifyFrequencyTest : public ::testing::TestWithParam<UseCase> {};

TEST_P(ClassifyFrequencyTest, DecidesByMeaning) {
  const FrequencyUse use = ClassifyFrequency(GetParam().type, GetParam().description);
  EXPECT_EQ(use.approach, GetParam().approach);
  EXPECT_EQ(use.tower, GetParam().tower);
}

// Types as they occur in OurAirports' airport-frequencies.csv, with real descriptions.
INSTANTIATE_TEST_SUITE_P(
    Types, ClassifyFrequencyTest,
    ::testing::Values(
        // Approach control under its many names.
        UseCase{"App", "APP", "NEW YORK APP (ROBER)", true, false},
        UseCase{"ApproachDeparture", "A/D", "LANGEN RADAR", true, false},
        UseCase{"Director", "DIR", "Heathrow Director", true, false},
        UseCase{"Radar", "RDR", "LANGEN RADAR", true, false},
        UseCase{"RadarWithSectorNumber", "RDR M1", "", true, false},
        UseCase{"Arrival", "ARR", "Schiphol Arrival", true, false},
        UseCase{"TerminalControlArea", "TCA", "TORONTO TRML", true, false},
        UseCase{"TerminalInCanada", "TML", "Ottawa Terminal", true, false},
        UseCase{"GroundControlledApproach", "GCA", "PRECISION", true, false},
        UseCase{"PrecisionApproachRadar", "PAR", "Bolu Precision", true, false},
        UseCase{"RadarSpelledOut", "RADAR", "Prestwick Radar", true, false},
        UseCase{"LowerCase", "approach", "", true, false},
        UseCase{"TrailingDigitsAndUnderscore", "RKTU_APP", "", true, false},
        UseCase{"NumberedVariant", "APPR2", "", true, false},
        UseCase{"Misspelt", "APROAC", "", true, false},
        UseCase{"CombinedWithDeparture", "APP/DEP", "Approach, Departure", true, false},
        UseCase{"ClassBSectors", "CLSB", "Cincinnati Class B 001-180", true, false},
        UseCase{"Polish",
                "Zbli\xC5\xBC"
                "anie",
                "", true, false},
        // A tower that also works approach.
        UseCase{"TowerAndApproach", "TWR/APP", "", true, true},
        UseCase{"ApproachSlashTower", "APPROACH / TOWER", "", true, true},
        // Towers.
        UseCase{"Tower", "TWR", "KENNEDY TWR", false, true},
        UseCase{"TowerWithRunways", "TOWER (01L/19R)", "", false, true},
        UseCase{"MilitaryTower", "MTWR", "", false, true},
        UseCase{"PolishTower",
                "Wie\xC5\xBC"
                "a",
                "", false, true},
        UseCase{"TowerWithInformationService", "TWR/AFIS", "", false, true},
        // Neither: a broadcast for arrivals is no controller, and nor are these.
        UseCase{"ArrivalAtis", "ATIS ARR", "", false, false},
        UseCase{"Atis", "ATIS", "Heathrow ATIS (Arrival)", false, false},
        UseCase{"Departure", "DEP", "NEW YORK DEP", false, false},
        UseCase{"Centre", "CNTR", "MINNEAPOLIS CNTR", false, false},
        UseCase{"AreaControlCentre", "ACC", "Tampere radar", false, false},
        UseCase{"CommandPost", "ACP", "BRICKWALL", false, false},
        UseCase{"GroundAndDelivery", "GCCD", "GND/CLNC DEL", false, false},
        UseCase{"InformationService", "AFIS", "Langen Information", false, false},
        UseCase{"LowerAirspaceRadarService", "LARS", "Farnborough East Radar", false, false},
        UseCase{"AirToGround", "A/G", "", false, false},
        UseCase{"AirToAir", "A/A", "", false, false},
        UseCase{"NavigationAid", "ILS RWY 32", "", false, false},
        UseCase{"UnderTheTerminalArea", "Under TMA", "Hoedspruit", false, false},
        UseCase{"SpecialRulesArea", "Special rules ap", "", false, false},
        UseCase{"VfrAdvisory", "VFR ADV", "Montreal Terminal", false, false},
        // The type names no service: the description decides.
        UseCase{"MiscApproach", "MISC", "ELMIRA APP", true, false},
        UseCase{"MiscWeather", "MISC", "TWEB", false, false},
        UseCase{"AtcTower", "ATC", "Dunedin Tower", false, true},
        UseCase{"BareNumberTower", "131.7", "ESCRAVOS TOWER", false, true},
        UseCase{"RadarLiaisonIsNoService", "MISC", "RADAR LIAISON", false, false},
        UseCase{"NothingAtAll", "UNK", "", false, false},
        // The type decides where it names a service, whatever the description says.
        UseCase{"TypeBeforeDescription", "ARTC", "CASABLANCA APP", false, false},
        UseCase{"DescriptionNotReadForAKnownType", "RADAR", "Amsterdam Radar ACC", true, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct ChannelCase {
  const char* label;
  std::vector<RadioFrequency> added;
  int count;
};

void PrintTo(const ChannelCase& c, std::ostream* os) {
  *os << c.label;
}

class ApproachChannelTest : public ::testing::TestWithParam<ChannelCase> {};

TEST_P(ApproachChannelTest, CountsEachFrequencyOnce) {
  Airport airport;
  for (const auto& frequency : GetParam().added) {
    AddApproachFrequency(airport, frequency);
  }
  EXPECT_EQ(airport.approachFrequencies, GetParam().count);
  EXPECT_EQ(airport.approachChannels.size(), static_cast<std::size_t>(GetParam().count));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ApproachChannelTest,
    ::testing::Values(ChannelCase{"None", {}, 0},
                      ChannelCase{
                          "Distinct", {{119725, false}, {120400, false}, {127525, false}}, 3},
                      ChannelCase{"ListedTwice", {{119725, false}, {119725, false}}, 1},
                      // 8.33 kHz channels 5 kHz apart are different channels.
                      ChannelCase{"FineNeighbours", {{118005, false}, {118010, false}}, 2},
                      // apt.dat row 55 knows 134.975 MHz only as 134.97 MHz.
                      ChannelCase{"CoarseMatchesFine", {{134975, false}, {134970, true}}, 1},
                      ChannelCase{"FineMatchesCoarse", {{134970, true}, {134975, false}}, 1},
                      ChannelCase{"CoarseNeighbours", {{123700, true}, {123800, true}}, 2},
                      ChannelCase{"CoarseAndNextStep", {{134970, true}, {134980, false}}, 2}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MergeRadioTest, TakesTheOtherSourcesChannelsOnceAndItsTower) {
  Airport ourAirports;
  AddApproachFrequency(ourAirports, {125700, false});
  AddApproachFrequency(ourAirports, {127400, false});
  Airport aptDat;
  aptDat.hasTower = true;
  AddApproachFrequency(aptDat, {127400, true});
  AddApproachFrequency(aptDat, {123700, true});
  MergeRadio(ourAirports, aptDat);
  EXPECT_EQ(ourAirports.approachFrequencies, 3);
  EXPECT_TRUE(ourAirports.hasTower);

  Airport withoutTower;
  MergeRadio(ourAirports, withoutTower);
  EXPECT_TRUE(ourAirports.hasTower) << "a source that lacks the tower does not take it away";
}

struct MhzCase {
  const char* label;
  std::string text;
  std::optional<std::int32_t> khz;
};

void PrintTo(const MhzCase& c, std::ostream* os) {
  *os << c.label;
}

class FrequencyFromMhzTest : public ::testing::TestWithParam<MhzCase> {};

TEST_P(FrequencyFromMhzTest, GivesKilohertz) {
  const auto frequency = FrequencyFromMhz(GetParam().text);
  ASSERT_EQ(frequency.has_value(), GetParam().khz.has_value());
  if (frequency) {
    EXPECT_EQ(frequency->khz, *GetParam().khz);
    EXPECT_FALSE(frequency->tenKhzSteps);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyFromMhzTest,
    ::testing::Values(MhzCase{"Vhf", "119.725", 119725}, MhzCase{"WholeMegahertz", "124", 124000},
                      MhzCase{"EightPointThreeChannel", "118.005", 118005},
                      MhzCase{"Uhf", "264.8", 264800}, MhzCase{"Blanks", " 121.5 ", 121500},
                      MhzCase{"Text", "abc", std::nullopt}, MhzCase{"Empty", "", std::nullopt},
                      MhzCase{"Zero", "0", std::nullopt},
                      MhzCase{"BeyondRadio", "1790.4", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorvel::importer
