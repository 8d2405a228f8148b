#!/usr/bin/env bash
# The concurrency test under ThreadSanitizer: every reentrant export on several
# threads at once, with both libraries instrumented.
set -euo pipefail
rm -rf build-tsan
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVORA_SANITIZE=thread
cmake --build build-tsan --target concurrency_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
  build-tsan/tests/concurrency/concurrency_test
