#!/usr/bin/env bash
# Fuzz targets: both libraries built with clang, ASan, UBSan and libFuzzer's
# coverage; each target runs a fixed number of inputs from its committed seed
# corpus with a fixed seed, so that a run is repeatable (a time budget would
# make what CI explores depend on the machine's speed).
# A finding fails the step; the input it leaves in build-fuzz/findings belongs in
# tests/fuzz/regress/<target>/ once fixed, where the ordinary suite replays it.
set -euo pipefail
runs_exports="${CALVORA_FUZZ_RUNS_EXPORTS:-60000}"
runs_text="${CALVORA_FUZZ_RUNS_TEXT:-2000000}"
rm -rf build-fuzz
cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
cmake --build build-fuzz --target fuzz_exports fuzz_text
mkdir -p build-fuzz/findings
for target in exports text; do
  work="build-fuzz/corpus-$target"
  mkdir -p "$work"
  runs=$runs_exports
  [ "$target" = text ] && runs=$runs_text
  echo "-- fuzz_$target for ${runs} inputs"
  # Long inputs from the start: arrays take 9 bytes an element.
  lengths=(-max_len=1024 -len_control=0)
  [ "$target" = text ] && lengths=(-max_len=4096)
  rc=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz_$target" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 "${lengths[@]}" \
      -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
      "$work" "tests/fuzz/corpus/$target" "tests/fuzz/regress/$target" > "build-fuzz/fuzz_$target.log" 2>&1 || rc=$?
  grep -E '(INITED|DONE) |stat::number_of_executed_units|stat::average_exec_per_sec' "build-fuzz/fuzz_$target.log" || true
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "build-fuzz/fuzz_$target.log"
    exit "$rc"
  fi
done
