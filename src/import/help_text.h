// SPDX-License-Identifier: GPL-2.0-or-later
// How the help text lays out an option beside its explanation, for the tables that make it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel::importer {

// The column where the explanation of an option starts.
inline constexpr std::size_t kHelpColumn = 24;
// The widest an explanation line may be, so that lines end by column 80.
inline constexpr std::size_t kHelpWidth = 80 - kHelpColumn;

// "  --option ARGUMENT" and the first line of `help` beside it (two blanks apart where the option
// reaches past the column), each further line of `help` ("\n" between them) at the column.
std::string OptionHelp(std::string_view option, std::string_view argument, std::string_view help);

// `text` broken between words into lines ("\n" between them) of at most `width` characters; a
// longer word stands on a line of its own.
std::string WrapWords(std::string_view text, std::size_t width);

}  // namespace quorvel::importer
