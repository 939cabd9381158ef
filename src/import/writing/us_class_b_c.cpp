// SPDX-License-Identifier: GPL-2.0-or-later
// The primary airports of the United States' Class B and Class C airspace areas.
//
// From FAA Order JO 7400.11 (Airspace Designations and Reporting Points), subparts B and C, as
// listed by state in Wikipedia's "List of Class B airports in the United States" (37 airports,
// January 2023) and "List of Class C airports in the United States" (122 airports, August 2017,
// with NAS Whiting Field counted as its two fields, North and South). data/README.md names the
// sources; a user with a newer list passes it with --airspace.
#include <algorithm>
#include <array>

#include "import/writing/airspace.h"

namespace quorvel::importer {
namespace {

// Sorted, for the binary search.
constexpr std::array<std::string_view, 37> kClassB = {
    "KADW", "KATL", "KBOS", "KBWI", "KCLE", "KCLT", "KCVG", "KDCA", "KDEN", "KDFW",
    "KDTW", "KEWR", "KHOU", "KIAD", "KIAH", "KJFK", "KLAS", "KLAX", "KLGA", "KMCI",
    "KMCO", "KMEM", "KMIA", "KMSP", "KMSY", "KNKX", "KORD", "KPHL", "KPHX", "KPIT",
    "KSAN", "KSEA", "KSFO", "KSLC", "KSTL", "KTPA", "PHNL",
};

constexpr std::array<std::string_view, 122> kClassC = {
    "KABE", "KABI", "KABQ", "KACY", "KALB", "KAMA", "KAUS", "KAVL", "KBAB", "KBAD", "KBDL", "KBGR",
    "KBHM", "KBIL", "KBNA", "KBOI", "KBTR", "KBTV", "KBUF", "KBUR", "KCAE", "KCAK", "KCBM", "KCHA",
    "KCHS", "KCID", "KCMH", "KCMI", "KCOS", "KCRP", "KCRW", "KDAB", "KDAY", "KDLF", "KDMA", "KDSM",
    "KDYS", "KELP", "KEVV", "KFAT", "KFAY", "KFLL", "KFNT", "KFWA", "KGEG", "KGRB", "KGRR", "KGSO",
    "KGSP", "KHRL", "KHSV", "KICT", "KIND", "KISP", "KJAN", "KJAX", "KLAN", "KLBB", "KLEX", "KLFT",
    "KLIT", "KLNK", "KMAF", "KMDT", "KMDW", "KMHT", "KMKE", "KMLI", "KMOB", "KMRY", "KMSN", "KMYR",
    "KNDZ", "KNPA", "KNSE", "KNUW", "KOAK", "KOFF", "KOKC", "KOMA", "KONT", "KORF", "KPBI", "KPDX",
    "KPIA", "KPNS", "KPOB", "KPVD", "KPWM", "KRDU", "KRIC", "KRIV", "KRNO", "KROA", "KROC", "KRSW",
    "KSAT", "KSAV", "KSBA", "KSBN", "KSDF", "KSFB", "KSGF", "KSHV", "KSJC", "KSKA", "KSMF", "KSNA",
    "KSPI", "KSRQ", "KSSC", "KSYR", "KTIK", "KTLH", "KTOL", "KTUL", "KTUS", "KTYS", "KXNA", "PANC",
    "PHOG", "TJSJ",
};

template <std::size_t N>
constexpr bool IsSorted(const std::array<std::string_view, N>& codes) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(codes[i - 1] < codes[i])) {
      return false;
    }
  }
  return true;
}
static_assert(IsSorted(kClassB) && IsSorted(kClassC), "keep the lists sorted and without repeats");

}  // namespace

char UsPrimaryAirportClass(std::string_view icao) {
  if (std::binary_search(kClassB.begin(), kClassB.end(), icao)) {
    return 'B';
  }
  if (std::binary_search(kClassC.begin(), kClassC.end(), icao)) {
    return 'C';
  }
  return 0;
}

std::vector<std::string_view> UsPrimaryAirports(char airspaceClass) {
  if (airspaceClass == 'B') {
    return {kClassB.begin(), kClassB.end()};
  }
  if (airspaceClass == 'C') {
    return {kClassC.begin(), kClassC.end()};
  }
  return {};
}

}  // namespace quorvel::importer
