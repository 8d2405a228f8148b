#!/usr/bin/env bash
# Cross-build both DLLs with MinGW-w64 and check their export tables.
set -euo pipefail
rm -rf build-windows
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALVORA_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake
cmake --build build-windows --target calvora norvale
for lib in calvora norvale; do
  bash tests/windows/check_dll_exports.sh "build-windows/$lib/$lib.dll" "build-windows/$lib.def" \
    x86_64-w64-mingw32-objdump
done
