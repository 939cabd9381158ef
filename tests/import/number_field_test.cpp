// SPDX-License-Identifier: GPL-2.0-or-later
// Numbers of input fields: parsing, range checks before any conversion, and the report of every
// numeric field of both readers naming that field.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "import/base/number_field.h"
#include "import/command_line.h"
#include "import_test_support.h"

namespace quorvel::importer {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::ScratchFolder;
using test::SplitLf;

// Checks how numbers in input fields are parsed, at two levels. A parameterised table passes text,
// a range and a required-or-optional flag to ReadNumberField or ReadOptionalNumberField, then
// compares the returned value and problem text exactly. The cases cover signs, blanks, limits,
// digit strings too long for a 64-bit integer or a double, and forms that must be refused, such as
// exponents, hex, nan and inf. WholeNumberTest fixes how WholeNumber rounds and how long its
// output can be. FieldReportTest writes a small apt.dat or OurAirports folder with one bad row,
// runs the whole import through RunImport, and expects that row to be reported by file, line and
// field, then skipped, while the output file is still written.
struct NumberCase {
  const char* label;
  std::string text;
  NumberRange range;
  bool optional;
  std::optional<double> value;
  std::string problem;
};

// gtest finds this overload by argument-dependent lookup and prints the case label in failure
// messages instead of a raw byte dump of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.label;
}

class NumberFieldTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFieldTest, ValueOrProblem) {
  const NumberCase& c = GetParam();
  // Both readers get the same field name, "the_field", which is why every expected problem text
  // starts with it.
  const FieldNumber number = c.optional ? ReadOptionalNumberField(c.text, "the_field", c.range)
                                        : ReadNumberField(c.text, "the_field", c.range);
  // Comparing std::optional checks presence as well as value; the exact double comparison works
  // because every expected value, such as -3.5 or -0.5, is exactly representable.
  EXPECT_EQ(number.value, c.value);
  EXPECT_EQ(number.problem, c.problem);
}

// Twenty nines is about 1e20, larger than any 64-bit integer, so the out-of-range message can only
// come from a check that runs before or without an integer conversion.
const std::string kTwenty9s = "99999999999999999999";
// This is 10^400, above the largest double (about 1.8e308), so converting it would overflow.
const std::string kHugeDigits = "1" + std::string(400, '0');
// This is 10^-401, below the smallest subnormal double, so it converts to 0.0, and the
// BeyondDouble/FractionBelowDouble pair expects 0.0 with no problem.
const std::string kTinyFraction = "0." + std::string(400, '0') + "1";

// The expected messages show the ranges under test: elevation -100000 to 100000 ft, latitude -90
// to 90 degrees, runway 0 to 100000 ft, and surface code 0 to 999 with no unit. A blank optional
// field gives neither a value nor a problem. Each label becomes the test name through the lambda
// at the end, so labels must be unique and made only of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberFieldTest,
    ::testing::Values(
        NumberCase{"Whole", "83", kElevationFeet, false, 83.0, ""},
        NumberCase{"BlanksAndSign", " \t-3.5 ", kElevationFeet, false, -3.5, ""},
        NumberCase{"PlusSign", "+12", kElevationFeet, false, 12.0, ""},
        NumberCase{"LeadingPoint", "-.5", kLatitudeDegrees, false, -0.5, ""},
        NumberCase{"AtTheLimits", "-90", kLatitudeDegrees, false, -90.0, ""},
        NumberCase{"JustBeyond", "90.000001", kLatitudeDegrees, false, std::nullopt,
                   "the_field \"90.000001\" is out of range (-90 to 90 degrees)"},
        NumberCase{"TwentyNines", kTwenty9s, kElevationFeet, false, std::nullopt,
                   "the_field \"" + kTwenty9s + "\" is out of range (-100000 to 100000 ft)"},
        NumberCase{"NegativeTwentyNines", "-" + kTwenty9s, kRunwayFeet, false, std::nullopt,
                   "the_field \"-" + kTwenty9s + "\" is out of range (0 to 100000 ft)"},
        // Too many digits for a double: out of range, and the message shows only the start.
        NumberCase{"BeyondDouble", kHugeDigits, kElevationFeet, false, std::nullopt,
                   "the_field \"" + kHugeDigits.substr(0, 40) +
                       "...\" is out of range (-100000 to 100000 ft)"},
        NumberCase{"FractionBelowDouble", kTinyFraction, kElevationFeet, false, 0.0, ""},
        NumberCase{"NoUnit", "1000", kSurfaceCode, false, std::nullopt,
                   "the_field \"1000\" is out of range (0 to 999)"},
        NumberCase{"Exponent", "1e3", kElevationFeet, false, std::nullopt,
                   "the_field \"1e3\" is not a number"},
        NumberCase{"Hex", "0x10", kElevationFeet, false, std::nullopt,
                   "the_field \"0x10\" is not a number"},
        NumberCase{"NotANumber", "nan", kElevationFeet, false, std::nullopt,
                   "the_field \"nan\" is not a number"},
        NumberCase{"Infinity", "inf", kElevationFeet, false, std::nullopt,
                   "the_field \"inf\" is not a number"},
        NumberCase{"TwoPoints", "1.2.3", kElevationFeet, false, std::nullopt,
                   "the_field \"1.2.3\" is not a number"},
        NumberCase{"SignAlone", "-", kElevationFeet, false, std::nullopt,
                   "the_field \"-\" is not a number"},
        NumberCase{"PointAlone", ".", kElevationFeet, false, std::nullopt,
                   "the_field \".\" is not a number"},
        NumberCase{"InnerBlank", "1 000", kElevationFeet, false, std::nullopt,
                   "the_field \"1 000\" is not a number"},
        NumberCase{"BlankRequired", "  ", kElevationFeet, false, std::nullopt,
                   "the_field \"  \" is not a number"},
        NumberCase{"BlankOptional", "  ", kElevationFeet, true, std::nullopt, ""},
        NumberCase{"OptionalStillChecked", "-1", kRunwayFeet, true, std::nullopt,
                   "the_field \"-1\" is out of range (0 to 100000 ft)"}),
    [](const auto& info) { return std::string(info.param.label); });

// 1e20 is beyond the int64 range, so the expected full digit strings show that WholeNumber does
// not pass through a 64-bit integer. The -2.5 → "-2" and 3.5 → "4" pair shows that halves round
// toward positive infinity.
TEST(WholeNumberTest, NeverWraps) {
  EXPECT_EQ(WholeNumber(1e20), "100000000000000000000");
  EXPECT_EQ(WholeNumber(-1e20), "-100000000000000000000");
  EXPECT_EQ(WholeNumber(-2.5), "-2");
  EXPECT_EQ(WholeNumber(3.5), "4");
}

// One bad numeric field per row, each field of each reader: the row is reported naming the field
// and skipped, the rest of the file is written.
struct FieldCase {
  const char* label;
  bool aptDat;        // the row goes into an apt.dat, else into runways.csv / airports.csv
  std::string file;   // for OurAirports: the file that gets the row
  std::string row;    // the bad row
  std::string field;  // the expected start of the report after "line N: "
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.label;
}

class FieldReportTest : public ::testing::TestWithParam<FieldCase> {};

// A good airport first, so that the run succeeds, then the row under test.
const std::string kAptHead =
    "I\n1000 Version\n1 100 0 0 GOOD Good\n"
    "100 30 1 0 0 0 0 0 09 51.0 0.0 0 0 0 0 0 0 27 51.0 0.01 0 0 0 0 0 0\n";

// Builds a code-100 runway row in which only width, surface, end 1 latitude and end 2 longitude
// vary. Every other field matches the good runway in kAptHead, so a case that passes "30", "1",
// "51.0" and "0.01" everywhere but in the field under test breaks exactly one field.
std::string AptRunway(const std::string& width, const std::string& surface, const std::string& lat1,
                      const std::string& lon2) {
  return "100 " + width + " " + surface + " 0 0 0 0 0 09 " + lat1 + " 0.0 0 0 0 0 0 0 27 51.0 " +
         lon2 + " 0 0 0 0 0 0";
}

TEST_P(FieldReportTest, NamesTheFieldAndSkipsTheRow) {
  ScratchFolder folder;
  const FieldCase& c = GetParam();
  std::vector<std::string> args;
  std::string file;
  std::string line;
  if (c.aptDat) {
    args = {"--apt-dat", folder.Write("apt.dat", kAptHead + c.row + "\n99\n").string()};
    file = (folder.path() / "apt.dat").string();
    line = "5";
  } else {
    // All four OurAirports files are copied from the fixtures so the reader sees a complete
    // folder; only the file named by the case is cut down and given the bad row.
    for (const char* name :
         {"airports.csv", "runways.csv", "airport-frequencies.csv", "countries.csv"}) {
      std::string text = ReadBytes(Fixture(std::string("ourairports/") + name));
      if (c.file == name) {
        // The header and the first airport (or runway) only, then the row under test.
        const auto lines = SplitLf(text);
        text = lines[0] + "\n" + lines[1] + "\n" + c.row + "\n";
      }
      folder.Write(name, text);
    }
    args = {"--ourairports", folder.path().string()};
    file = (folder.path() / c.file).string();
    line = "3";
  }
  const auto output = folder.path() / "out.txt";
  args.insert(args.end(), {"--output", output.string()});
  std::ostringstream out, err;
  // A bad field skips only its row, so the run must still exit with 0. On failure the error stream
  // is printed to show why.
  ASSERT_EQ(RunImport(args, out, err, ErrorStream::NotTerminal), 0) << err.str();
  const std::string report = "\"" + file + "\", line " + line + ": " + c.field + "; row skipped\n";
  EXPECT_NE(err.str().find(report), std::string::npos) << "missing:\n"
                                                       << report << "in:\n"
                                                       << err.str();
  // "Wrote" on standard output shows that the good airport was still written after the bad row was
  // skipped.
  EXPECT_NE(out.str().find("Wrote"), std::string::npos);
}

// Each brace placeholder appears exactly once and is filled by RunwayRow; the other columns stay
// fixed for runway 09R/27L at EGLL.
const std::string kRunwayRow =
    "101,1,\"EGLL\",{len},{wid},\"ASP\",1,0,\"09R\",{lelat},{lelon},{leel},89.6,,\"27L\",{helat},"
    "{helon},{heel},269.7,";

// Every placeholder gets its default (100 for length and width, 51.4 for latitudes, -0.4 for
// longitudes, 80 for elevations) except the one matching key, which gets value. The comparison is
// std::string against const char*, so contents are compared. A placeholder missing from the
// template would make find return npos and replace throw std::out_of_range.
std::string RunwayRow(const std::string& key, const std::string& value) {
  std::string row = kRunwayRow;
  for (const char* k :
       {"{len}", "{wid}", "{lelat}", "{lelon}", "{leel}", "{helat}", "{helon}", "{heel}"}) {
    const auto at = row.find(k);
    const std::string defaultValue = std::string(k) == "{len}" || std::string(k) == "{wid}" ? "100"
                                     : std::string(k).find("lat") != std::string::npos      ? "51.4"
                                     : std::string(k).find("lon") != std::string::npos      ? "-0.4"
                                                                                            : "80";
    row.replace(at, std::string(k).size(), k == key ? value : defaultValue);
  }
  return row;
}

// Latitude, longitude and elevation fill the fifth to seventh columns of an EGKK row; every other
// column is fixed.
std::string AirportRow(const std::string& lat, const std::string& lon, const std::string& elev) {
  return "9,\"EGKK\",\"large_airport\",\"Gatwick\"," + lat + "," + lon + "," + elev +
         ",\"EU\",\"GB\",\"GB-ENG\",\"\",\"yes\",\"EGKK\",\"\",\"EGKK\",\"\",\"\",\"\",\"\"";
}

const std::string k9s = "99999999999999999999";

// Each apt.dat case uses a different row code (1, 100, 101, 102, 1300, 15, 1302) to put one bad
// value into one field of that kind. The CSV cases do the same for each numeric column of
// airports.csv and runways.csv. The expected texts give further ranges: metre widths and lengths
// from 0 to 30000 m and longitudes from -180 to 180 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldReportTest,
    ::testing::Values(
        FieldCase{"AptAirportElevation", true, "", "1 " + k9s + " 0 0 HIGH High",
                  "airport elevation \"" + k9s + "\" is out of range (-100000 to 100000 ft)"},
        FieldCase{"AptRunwayWidth", true, "", AptRunway("-5", "1", "51.0", "0.01"),
                  "runway width \"-5\" is out of range (0 to 30000 m)"},
        FieldCase{"AptRunwaySurface", true, "", AptRunway("30", k9s, "51.0", "0.01"),
                  "runway surface code \"" + k9s + "\" is out of range (0 to 999)"},
        FieldCase{"AptRunwayLatitude", true, "", AptRunway("30", "1", "91", "0.01"),
                  "runway end 1 latitude \"91\" is out of range (-90 to 90 degrees)"},
        FieldCase{"AptRunwayLongitude", true, "", AptRunway("30", "1", "51.0", "-180.5"),
                  "runway end 2 longitude \"-180.5\" is out of range (-180 to 180 degrees)"},
        FieldCase{"AptWaterRunwayWidth", true, "", "101 " + k9s + " 0 09 51.0 0.0 27 51.0 0.01",
                  "water runway width \"" + k9s + "\" is out of range (0 to 30000 m)"},
        FieldCase{"AptWaterRunwayLatitude", true, "", "101 30 0 09 51.0 0.0 27 x 0.01",
                  "water runway end 2 latitude \"x\" is not a number"},
        FieldCase{"AptHelipadLength", true, "", "102 H1 51.0 0.0 0 40000 20 1",
                  "helipad length \"40000\" is out of range (0 to 30000 m)"},
        FieldCase{"AptHelipadSurface", true, "", "102 H1 51.0 0.0 0 20 20 -1",
                  "helipad surface code \"-1\" is out of range (0 to 999)"},
        FieldCase{"AptStartLocation", true, "", "1300 51.0 " + k9s + " 0 gate jets Gate 1",
                  "start location longitude \"" + k9s + "\" is out of range (-180 to 180 degrees)"},
        FieldCase{"AptOldStartLocation", true, "", "15 -91 0.0 0 Ramp",
                  "start location latitude \"-91\" is out of range (-90 to 90 degrees)"},
        FieldCase{"AptDatum", true, "", "1302 datum_lat 1" + k9s,
                  "datum_lat \"1" + k9s + "\" is out of range (-90 to 90 degrees)"},
        FieldCase{"CsvLatitude", false, "airports.csv", AirportRow("91", "0", "200"),
                  "latitude_deg \"91\" is out of range (-90 to 90 degrees)"},
        FieldCase{"CsvLongitude", false, "airports.csv", AirportRow("51", k9s, "200"),
                  "longitude_deg \"" + k9s + "\" is out of range (-180 to 180 degrees)"},
        FieldCase{"CsvElevation", false, "airports.csv", AirportRow("51", "0", k9s),
                  "elevation_ft \"" + k9s + "\" is out of range (-100000 to 100000 ft)"},
        FieldCase{"CsvRunwayLength", false, "runways.csv", RunwayRow("{len}", k9s),
                  "length_ft \"" + k9s + "\" is out of range (0 to 100000 ft)"},
        FieldCase{"CsvRunwayWidth", false, "runways.csv", RunwayRow("{wid}", "-1"),
                  "width_ft \"-1\" is out of range (0 to 100000 ft)"},
        FieldCase{"CsvRunwayEndLatitude", false, "runways.csv", RunwayRow("{lelat}", "95"),
                  "le_latitude_deg \"95\" is out of range (-90 to 90 degrees)"},
        FieldCase{"CsvRunwayEndLongitude", false, "runways.csv", RunwayRow("{helon}", "east"),
                  "he_longitude_deg \"east\" is not a number"},
        FieldCase{"CsvRunwayEndElevation", false, "runways.csv", RunwayRow("{heel}", k9s),
                  "he_elevation_ft \"" + k9s + "\" is out of range (-100000 to 100000 ft)"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace quorvel::importer
