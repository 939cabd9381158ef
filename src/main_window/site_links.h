// SPDX-License-Identifier: GPL-2.0-or-later
// The built-in contact address and web addresses, kept together so that they change in one place.
#pragma once

namespace quorvel::links {

// Shown after "E-mail - " and copied by a click on the contact label. The build sets it
// (CMake cache variable QUORVEL_CONTACT_ADDRESS), so a distributor can put the real address in
// without touching the code.
inline constexpr char kContactAddress[] = QUORVEL_CONTACT_ADDRESS;

inline constexpr char kAvsimUrl[] = "https://www.avsim.com/";
inline constexpr char kFlightSimWorldUrl[] = "https://www.flightsimworld.com/";
inline constexpr char kSimviationUrl[] = "https://www.simviation.com/";
inline constexpr char kSuclaroUrl[] = "https://www.suclaro.com/";

}  // namespace quorvel::links
