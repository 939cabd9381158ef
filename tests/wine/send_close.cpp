// SPDX-License-Identifier: GPL-2.0-or-later
// Asks the program's window to close the ways Windows does: "close" posts WM_CLOSE, as a program
// closing another one does; "syscommand" posts WM_SYSCOMMAND SC_CLOSE, as Close on the task bar
// and Alt+F4 do. The window is found by its caption. Exit status 0 once posted.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 3 ||
      (std::wcscmp(argv[1], L"close") != 0 && std::wcscmp(argv[1], L"syscommand") != 0)) {
    std::fwprintf(stderr, L"usage: send_close close|syscommand CAPTION\n");
    return 2;
  }
  const HWND window = FindWindowW(nullptr, argv[2]);
  if (window == nullptr) {
    std::fwprintf(stderr, L"no window captioned \"%ls\"\n", argv[2]);
    return 1;
  }
  const bool posted = std::wcscmp(argv[1], L"close") == 0
                          ? PostMessageW(window, WM_CLOSE, 0, 0)
                          : PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return posted ? 0 : 1;
}
