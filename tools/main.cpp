// SPDX-License-Identifier: GPL-2.0-or-later
// Entry point of random-quorvel-import; the work is done in the Quorvel::Import library.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "import/import_tool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return quorvel::import::RunImport(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
