# SPDX-License-Identifier: GPL-2.0-or-later
# Toolchain for 64-bit Windows with Debian's MinGW-w64 cross compiler (posix threads), linking
# the C and C++ runtimes and zlib statically so that each .exe runs on its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(quorvel_mingw x86_64-w64-mingw32)
# The -posix compilers: std::thread and std::mutex need the posix thread model on GCC 12.
set(CMAKE_C_COMPILER ${quorvel_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${quorvel_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${quorvel_mingw}-windres)

# Packages for the target live under the MinGW root, and wherever CMAKE_PREFIX_PATH points: a Qt
# for Windows unpacked into the build folder, MSYS2's or the Qt installer's copied over.
set(CMAKE_FIND_ROOT_PATH /usr/${quorvel_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLLs beside the executables: libgcc, libstdc++, winpthread and zlib go into each of them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(ZLIB_USE_STATIC_LIBS ON)
