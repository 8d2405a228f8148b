#!/usr/bin/env bash
# The Windows DLLs loaded by a Windows loader: a MinGW-built host resolves
# every export by name (and a sample by ordinal) under Wine, calls a table of
# cases across all subsystems and compares the answers bit for bit with the
# same host's on the Linux build.  Needs the Linux build (the test workflow)
# and the cross-build of 50-windows-dlls.sh; makes either if it is missing.
set -euo pipefail
if [ ! -f build/calvora/libcalvora.so ] || [ ! -f build/norvale/libnorvale.so ]; then
  cmake --preset default >/dev/null
  cmake --build build --target calvora norvale
fi
if [ ! -f build-windows/calvora/calvora.dll ] || [ ! -f build-windows/norvale/norvale.dll ]; then
  cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALVORA_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
  cmake --build build-windows --target calvora norvale
fi
bash tests/windows/wine_table.sh build build-windows
