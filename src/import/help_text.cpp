// SPDX-License-Identifier: GPL-2.0-or-later
// The layout of the help text's option lines.
#include "import/help_text.h"

namespace quorvel::importer {

std::string OptionHelp(std::string_view option, std::string_view argument, std::string_view help) {
  std::string lead = "  " + std::string(option);
  if (!argument.empty()) {
    lead += " " + std::string(argument);
  }
  lead.append(lead.size() + 2 <= kHelpColumn ? kHelpColumn - lead.size() : 2, ' ');
  std::string text;
  for (bool first = true; !help.empty(); first = false) {
    const auto end = help.find('\n');
    text += first ? lead : std::string(kHelpColumn, ' ');
    text += help.substr(0, end);
    text += '\n';
    help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
  }
  return text;
}

std::string WrapWords(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t lineLength = 0;
  while (!text.empty()) {
    const auto end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (word.empty()) {
      continue;
    }
    if (lineLength > 0 && lineLength + 1 + word.size() > width) {
      wrapped += '\n';
      lineLength = 0;
    } else if (lineLength > 0) {
      wrapped += ' ';
      ++lineLength;
    }
    wrapped += word;
    lineLength += word.size();
  }
  return wrapped;
}

}  // namespace quorvel::importer
