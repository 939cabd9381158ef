// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in contact address and web addresses, kept together so that they change in one place.
#pragma once

namespace quorvel::links {

// Shown after "E-mail - " and copied by a click on the contact label.
inline constexpr char kContactAddress[] = "dorvane.quorvel@gmail.com";

inline constexpr char kAvsimUrl[] = "https://www.avsim.com/";
inline constexpr char kFlightSimWorldUrl[] = "https://www.flightsimworld.com/";
inline constexpr char kSimviationUrl[] = "https://www.simviation.com/";
inline constexpr char kSuclaroUrl[] = "https://www.suclaro.com/";

}  // namespace quorvel::links
