// SPDX-License-Identifier: GPL-2.0-or-later
// What an airport's radio frequencies say about it: approach control, and a control tower.
#pragma once

#include <optional>
#include <string_view>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

struct FrequencyUse {
  bool approach = false;  // approach control: approach, arrival, director, radar, terminal, GCA/PAR
  bool tower = false;     // aerodrome control tower
};

// Decides by the meaning of an OurAirports frequency type ("APP", "DIR", "TWR/APP", "Wieża" ...).
// Where the type names no service at all ("MISC", "ATC", "VHF", a bare number), the description
// decides instead ("ELMIRA APP", "Dunedin Tower"). Broadcasts (ATIS, VOLMET, AWOS), departure,
// centre, ground, delivery, information and advisory services are neither.
FrequencyUse ClassifyFrequency(std::string_view type, std::string_view description);

// "119.725" (MHz) as kHz; nullopt unless a number above 0 and below 1000 MHz.
std::optional<RadioFrequency> FrequencyFromMhz(std::string_view text);

// A frequency stored as a whole number of kHz or of a finer unit (10 Hz, Hz), as scenery databases
// do: aviation radio is below 1,000 MHz, so the size of the number tells its unit. `tenKhzSteps`
// marks a value in kHz as known only to 10 kHz (it came from a format with 10 kHz steps). nullopt
// for 0 or less.
std::optional<RadioFrequency> FrequencyFromWholeNumber(long long value, bool tenKhzSteps);

// Whether a whole-number frequency as above is given finer than in kHz.
bool IsFinerThanKhz(long long value);

// One channel: the same kHz, or the same 10 kHz step where either side has only 10 kHz steps.
bool SameFrequency(const RadioFrequency& a, const RadioFrequency& b);

// Counts the frequency as an approach channel of the airport unless it is one already.
void AddApproachFrequency(Airport& airport, const RadioFrequency& frequency);

// Takes over another source's approach channels (each once) and its control tower.
void MergeRadio(Airport& airport, const Airport& other);

}  // namespace quorvel::importer
