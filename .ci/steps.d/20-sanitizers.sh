#!/usr/bin/env bash
# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
rm -rf build-asan
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVORA_SANITIZE=address,undefined
cmake --build build-asan
# The packaging tests install and package the build; they say nothing new here.
# The Python tests load the instrumented libraries into an uninstrumented
# interpreter, which the sanitizer runtime refuses.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j 8 --timeout 900 -E '^(install_consumer|deb_packages)$' -LE python
