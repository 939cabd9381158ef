// SPDX-License-Identifier: GPL-2.0-or-later
// Frequency types are free text in OurAirports (over 500 spellings); they are read word by word.
#include "import/airport/frequencies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "import/base/geo.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// clang-format off
// Words are compared in ASCII capitals; letters beyond ASCII stay as their UTF-8 bytes (written
// as octal escapes here).
constexpr std::array<std::string_view, 26> kApproachWords = {
    "APP",       "APPR",     "APCH",     "APRCH",  "APROAC",   "APPROACH", "AP",
    "ARR",       "ARRIVAL",  "ARRIVALS", "DIR",    "DIRECTOR", "RDR",      "RADAR",
    "RAD",       "RAPCON",   "GCA",      "PAR",    "PRECISION", "TCA",     "TMA",
    "TML",       "TERMINAL", "TRML",     "KRUG",
    "ZBLI\305\274ANIE",  // Polish "zbliżanie", approach
};
// Terminal radar service areas and the approach sectors of a Class B area are worked by
// approach control as well.
constexpr std::array<std::string_view, 4> kApproachAreaWords = {"TRSA", "ARSA", "CLSB", "STAR"};

constexpr std::array<std::string_view, 6> kTowerWords = {
    "TWR", "TOWER", "MTWR", "TORRE", "TURM",
    "WIE\305\274A",  // Polish "wieża", tower
};

// Broadcasts, navigation aids and frequencies that only refer to a service: never a controller
// of their own, whatever else the text names ("ATIS ARR", "RADAR LIAISON", "Under TMA"). A
// special rules area's frequency is for traffic information ("Special rules ap...").
constexpr std::array<std::string_view, 19> kNotAServiceWords = {
    "ATIS", "VOLMET", "AWOS", "ASOS",  "AWIB",    "AWIS",  "WX",    "WXAS", "LWIS", "ILS",
    "VOR",  "NDB",    "DME",  "TACAN", "LIAISON", "UNDER", "RULES", "LOC",  "GP",
};

// Services that are neither approach control nor a tower. A type made of none of the words in
// these lists names no service, and its description is read instead.
constexpr std::array<std::string_view, 109> kOtherServiceWords = {
    "GND",       "GROUND",    "GRD",        "GRN",      "GMC",       "SMC",       "SMCV",
    "GNDC",      "GCCD",      "GCD",        "CLD",      "CLNC",      "CLR",       "CLRD",
    "CLRN",      "DEL",       "DELIVERY",   "DLV",      "DLVR",      "DCL",       "CDL",
    "ACD",       "CDC",       "CLEARANCE",  "UNIC",     "UNICOM",    "UC",        "CTAF",
    "MULT",      "MULTICOM",  "MF",         "ATF",      "AFIS",      "INFO",      "INFORMATION",
    "INF",       "AUTOINFO",  "FIS",        "FIA",      "FIC",       "FIZ",       "SIV",
    "FSS",       "RFSS",      "RDO",        "RADIO",    "RCO",       "GCO",       "DEP",
    "DEPT",      "DEPARTURE", "DEPARTURES", "CNTR",     "CENTER",    "CENTRE",    "CEN",
    "CTR",       "ACC",       "ARTC",       "ARTCC",    "AREA",      "CTA",       "CAC",
    "PAL",       "OPS",       "OPC",        "FOC",      "APRON",     "RMP",       "RAMP",
    "APN",       "APRS",      "APRW",       "PTD",      "PMSV",      "PFLT",      "EMR",
    "EMERG",     "EMG",       "EMER",       "FIRE",     "SAR",       "AAS",       "ADVSY",
    "ADVISORY",  "LARS",      "TIBA",       "TFC",      "TRAFFIC",   "TRFC",      "SAFETYCOM",
    "MIL",       "MILITARY",  "FCC",        "FCA",      "ACP",       "POST",      "COMD",
    "FBO",       "HANDLING",  "HAN",        "HAVAS",    "FUEL",      "COMPANY",   "VFR",
    "ADV",       "START",     "GLD",        "GLIDING",
};
// clang-format on

bool Contains(const auto& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Runs of letters and digits, with the digits at their end taken off ("TWR01" -> "TWR", "APPR2" ->
// "APPR"); a run of digits alone is no word.
std::vector<std::string> Words(std::string_view text) {
  const std::string upper = AsciiUpper(text);
  std::vector<std::string> words;
  std::string word;
  auto finish = [&]() {
    while (!word.empty() && word.back() >= '0' && word.back() <= '9') {
      word.pop_back();
    }
    if (!word.empty()) {
      words.push_back(word);
    }
    word.clear();
  };
  for (const char c : upper) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || byte >= 0x80) {
      word += c;
    } else {
      finish();
    }
  }
  finish();
  return words;
}

struct Reading {
  FrequencyUse use;
  bool namesAService = false;
};

Reading Read(std::string_view text) {
  Reading reading;
  const std::string whole = AsciiUpper(TrimBlanks(text));
  // Written with a slash, these are the usual short forms: approach and departure, air to
  // ground, air to air.
  if (whole == "A/D") {
    reading.use.approach = true;
    reading.namesAService = true;
    return reading;
  }
  if (whole == "A/G" || whole == "A/A") {
    reading.namesAService = true;
    return reading;
  }
  bool notAService = false;
  for (const auto& word : Words(text)) {
    if (Contains(kNotAServiceWords, word)) {
      notAService = true;
    } else if (Contains(kApproachWords, word) || Contains(kApproachAreaWords, word)) {
      reading.use.approach = true;
    } else if (Contains(kTowerWords, word)) {
      reading.use.tower = true;
    } else if (!Contains(kOtherServiceWords, word)) {
      continue;
    }
    reading.namesAService = true;
  }
  if (notAService) {
    reading.use = {};
  }
  return reading;
}

}  // namespace

FrequencyUse ClassifyFrequency(std::string_view type, std::string_view description) {
  const Reading byType = Read(type);
  if (byType.namesAService) {
    return byType.use;
  }
  return Read(description).use;
}

std::optional<RadioFrequency> FrequencyFromMhz(std::string_view text) {
  const auto mhz = ParseNumber(text);
  if (!mhz || !(*mhz > 0.0) || !(*mhz < 1000.0)) {
    return std::nullopt;
  }
  return RadioFrequency{static_cast<std::int32_t>(std::lround(*mhz * 1000.0)), false};
}

namespace {
constexpr long long kFirstFinerThanKhz = 1'000'000;  // 1,000 MHz in kHz
}  // namespace

bool IsFinerThanKhz(long long value) {
  return value >= kFirstFinerThanKhz;
}

std::optional<RadioFrequency> FrequencyFromWholeNumber(long long value, bool tenKhzSteps) {
  if (value <= 0) {
    return std::nullopt;
  }
  const bool finer = IsFinerThanKhz(value);
  while (value >= kFirstFinerThanKhz) {
    value /= 10;
  }
  return RadioFrequency{static_cast<std::int32_t>(value), tenKhzSteps && !finer};
}

bool SameFrequency(const RadioFrequency& a, const RadioFrequency& b) {
  if (a.tenKhzSteps || b.tenKhzSteps) {
    return a.khz / 10 == b.khz / 10;
  }
  return a.khz == b.khz;
}

void AddApproachFrequency(Airport& airport, const RadioFrequency& frequency) {
  const bool known =
      std::any_of(airport.approachChannels.begin(), airport.approachChannels.end(),
                  [&](const RadioFrequency& channel) { return SameFrequency(channel, frequency); });
  if (!known) {
    airport.approachChannels.push_back(frequency);
  }
  airport.approachFrequencies = static_cast<int>(airport.approachChannels.size());
}

void MergeRadio(Airport& airport, const Airport& other) {
  for (const auto& channel : other.approachChannels) {
    AddApproachFrequency(airport, channel);
  }
  airport.hasTower = airport.hasTower || other.hasTower;
}

}  // namespace quorvel::importer
