// SPDX-License-Identifier: GPL-2.0-or-later
// Countries by ISO 3166-1 code or English name, from the iso-codes data built into the tool.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorvel::importer {

// One country of ISO 3166-1; names in UTF-8, an absent name empty.
struct CountryEntry {
  std::string_view alpha2;        // "GB"
  std::string_view alpha3;        // "GBR"
  std::string_view name;          // "United Kingdom"
  std::string_view officialName;  // "United Kingdom of Great Britain and Northern Ireland"
  std::string_view commonName;    // "Taiwan" for "Taiwan, Province of China"
};

// Every country, generated at build time from Debian's iso-codes.
std::span<const CountryEntry> IsoCountries();

// The alpha-2 code for an alpha-2 or alpha-3 code or an English name of the country (UTF-8 or
// Windows-1252, any letter case, blanks around ignored); empty when none fits.
std::string CountryCodeFor(std::string_view codeOrName);

// The name a data file gives the country of an alpha-2 code: its common name where ISO 3166 has
// one ("Taiwan", "South Korea"), else its name, in Windows-1252; empty for a code not in the
// table.
std::string CountryNameFor(std::string_view alpha2);

}  // namespace quorvel::importer
