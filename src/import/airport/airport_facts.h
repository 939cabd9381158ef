// SPDX-License-Identifier: GPL-2.0-or-later
// The one place where facts read from any source become parts of an Airport: texts, codes,
// runway idents, the closed test and positions. Sources keep only their own code tables and row
// layouts; frequencies (frequencies.h), surfaces (surfaces.h) and parking types and radii
// (parking.h) have their own shared homes.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

// A text field of a source as the data file holds it: Windows-1252, cleaned by the data file's
// rules for a field.
std::string FieldText(std::string_view raw);

// A runway's ident from its two ends' texts: "09L" and "27R" give "09L/27R"; where one end is
// empty, the other alone.
std::string RunwayIdent(const std::string& end1, const std::string& end2);

// Sources mark a closed airport by a name that starts with "[X]".
bool NamedClosed(std::string_view name);

// Sets the airport's code and adds each of `others` that is neither empty, nor the code, nor
// already one of its other codes.
void SetCodes(Airport& airport, std::string code, std::initializer_list<std::string> others);

// Latitude and longitude both given and on the globe.
bool ValidPosition(const std::optional<double>& lat, const std::optional<double>& lon);

}  // namespace quorvel::importer
