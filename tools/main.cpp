// SPDX-License-Identifier: GPL-2.0-or-later
// Entry point of random-quorvel-import; the work is done in the Quorvel::Import library.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// <shellapi.h> needs <windows.h> first.
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "import/command_line.h"

namespace {

#ifdef _WIN32
std::string Utf8FromWide(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating NUL
  return utf8;
}

// The arguments as UTF-8, from the UTF-16 command line: main's own argv holds them in the ANSI
// code page, which cannot hold every file name ("東京" in a Western European one).
std::vector<std::string> Arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) {
    args.push_back(Utf8FromWide(wide[i]));
  }
  LocalFree(wide);
  return args;
}

// Messages carry paths as UTF-8: a console shows them right in its UTF-8 code page, which is
// put back when the tool ends.
class Utf8Console {
 public:
  Utf8Console() : m_saved(GetConsoleOutputCP()) {
    if (m_saved != 0) {
      SetConsoleOutputCP(CP_UTF8);
    }
  }
  ~Utf8Console() {
    if (m_saved != 0) {
      SetConsoleOutputCP(m_saved);
    }
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  UINT m_saved;  // 0 without a console
};

quorvel::importer::ErrorStream ErrorStream() {
  return _isatty(_fileno(stderr)) != 0 ? quorvel::importer::ErrorStream::Terminal
                                       : quorvel::importer::ErrorStream::NotTerminal;
}
#else
std::vector<std::string> Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

quorvel::importer::ErrorStream ErrorStream() {
  return isatty(STDERR_FILENO) != 0 ? quorvel::importer::ErrorStream::Terminal
                                    : quorvel::importer::ErrorStream::NotTerminal;
}
#endif

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  const Utf8Console console;
  const std::vector<std::string> args = Arguments();
#else
  const std::vector<std::string> args = Arguments(argc, argv);
#endif
  const int status = quorvel::importer::RunImport(args, std::cout, std::cerr, ErrorStream());
  std::cout.flush();  // while a Windows console still takes UTF-8
  return status;
}
