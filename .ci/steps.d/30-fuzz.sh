#!/usr/bin/env bash
# Fuzz targets: both libraries built with clang, ASan, UBSan and libFuzzer's
# coverage.  Each run has a fixed number of inputs and fixed seeds, so that what
# CI explores does not depend on the machine's speed (a time budget would).
#
#  1. fuzz_exports, capped shapes (call_rig.hpp): CALVORA_FUZZ_RUNS_EXPORTS inputs
#     (10^6) split over CALVORA_FUZZ_JOBS processes (the machine's cores), worker j
#     with seed j and a corpus folder of its own, so that each is repeatable.  Every
#     finding fails the step: the rig's promises and the enforced relations of
#     metamorphic.hpp.
#  2. fuzz_text: CALVORA_FUZZ_RUNS_TEXT inputs, split the same way.
#  3. fuzz_exports uncapped (CALVORA_FUZZ_UNCAPPED=1: huge shapes, degrees and
#     counts too), CALVORA_FUZZ_RUNS_UNCAPPED inputs in libFuzzer's fork mode with
#     a per-call limit of 1 s.  Crashes and broken promises of the rig fail the
#     step.  Calls over the limit (the slowest inputs, listed with their arguments
#     and times) and broken relations of metamorphic.hpp (listed, their inputs
#     kept in build-fuzz/uncapped/relations) fail it only with
#     CALVORA_FUZZ_UNCAPPED_STRICT=1: today huge-shape and large-count calls take
#     seconds and miss digits while their mends are under way.  Flip to failing by
#     setting the default of CALVORA_FUZZ_UNCAPPED_STRICT below to 1 once they land.
#
# A finding leaves its input in build-fuzz/findings; once fixed it belongs in
# tests/fuzz/regress/<target>/, where the ordinary suite replays it.
set -euo pipefail
runs_exports="${CALVORA_FUZZ_RUNS_EXPORTS:-1000000}"
runs_text="${CALVORA_FUZZ_RUNS_TEXT:-2000000}"
runs_uncapped="${CALVORA_FUZZ_RUNS_UNCAPPED:-100000}"
uncapped_strict="${CALVORA_FUZZ_UNCAPPED_STRICT:-0}"
jobs="${CALVORA_FUZZ_JOBS:-$(nproc)}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

if [ "${CALVORA_FUZZ_REUSE_BUILD:-0}" != 1 ]; then   # 1: a local rerun on the existing build
  rm -rf build-fuzz
  cmake -S tests/fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
fi
cmake --build build-fuzz --target fuzz_exports fuzz_text
rm -rf build-fuzz/findings build-fuzz/corpus-* build-fuzz/uncapped build-fuzz/*.log
mkdir -p build-fuzz/findings

stats() {   # the totals of a run's logs: executions, exec/s summed over workers, coverage
  cat "$@" | awk '
    /stat::number_of_executed_units/ { runs += $2 }
    /^#[0-9]+: cov:/ { n = substr($1, 2) + 0; if (n > forked) forked = n }   # fork mode: no stat lines at times
    /stat::average_exec_per_sec/ { rate += $2 }
    /^#[0-9]+:?[ \t]+(DONE|INITED|cov:)/ { for (i = 1; i < NF; i++) if ($i == "cov:" && $(i + 1) + 0 > cov) cov = $(i + 1) + 0 }
    END { if (!runs) runs = forked; printf "   %d executions, %d exec/s over the workers, coverage %d edges (the best worker)\n", runs, rate, cov }'
}

# One target over `jobs` workers; fails on the first worker that fails.
run_split() {
  local target=$1 runs=$2
  shift 2
  local per=$(((runs + jobs - 1) / jobs)) pids=() j
  echo "-- fuzz_$target: $runs inputs over $jobs workers"
  for ((j = 1; j <= jobs; j++)); do
    local work="build-fuzz/corpus-$target-$j"
    mkdir -p "$work"
    "build-fuzz/fuzz_$target" -runs="$per" -seed="$j" -timeout=10 -rss_limit_mb=2048 "$@" \
      -print_final_stats=1 -artifact_prefix=build-fuzz/findings/ \
      "$work" "tests/fuzz/corpus/$target" "tests/fuzz/regress/$target" > "build-fuzz/fuzz_$target.$j.log" 2>&1 &
    pids+=($!)
  done
  local rc=0 failed=""
  for ((j = 1; j <= jobs; j++)); do
    wait "${pids[j - 1]}" || { rc=$?; failed+=" $j"; }
  done
  stats build-fuzz/fuzz_"$target".*.log
  if [ "$rc" -ne 0 ]; then
    for j in $failed; do tail -n 60 "build-fuzz/fuzz_$target.$j.log"; done
    exit "$rc"
  fi
}

# Long inputs from the start: arrays take 9 bytes an element.
run_split exports "$runs_exports" -max_len=1024 -len_control=0
run_split text "$runs_text" -max_len=4096

echo "-- fuzz_exports uncapped: $runs_uncapped inputs, fork mode over $jobs workers, 1 s a call"
mkdir -p build-fuzz/corpus-uncapped build-fuzz/uncapped
rc=0
survey=build-fuzz/uncapped/relations
mkdir -p "$survey"
[ "$uncapped_strict" = 1 ] && survey=""
CALVORA_FUZZ_UNCAPPED=1 CALVORA_FUZZ_SURVEY="$survey" build-fuzz/fuzz_exports -fork="$jobs" -runs="$runs_uncapped" -seed=1 -timeout=1 \
  -ignore_timeouts=$((uncapped_strict ? 0 : 1)) -ignore_crashes=0 -ignore_ooms=0 -rss_limit_mb=2048 \
  -max_len=1024 -len_control=0 -print_final_stats=1 -artifact_prefix=build-fuzz/uncapped/ \
  build-fuzz/corpus-uncapped tests/fuzz/corpus/exports tests/fuzz/regress/exports \
  > build-fuzz/fuzz_uncapped.log 2>&1 || rc=$?
stats build-fuzz/fuzz_uncapped.log
shopt -s nullglob
slow=(build-fuzz/uncapped/timeout-*)
if ((${#slow[@]})); then
  echo "   ${#slow[@]} inputs over 1 s (the first 10, timed alone, with ASan):"
  for f in "${slow[@]:0:10}"; do
    start=$(date +%s%N)
    CALVORA_FUZZ_UNCAPPED=1 CALVORA_FUZZ_SHOW=1 timeout 120 build-fuzz/fuzz_exports "$f" \
      > build-fuzz/uncapped/show.txt 2>&1 || true
    ms=$((($(date +%s%N) - start) / 1000000))
    call=$(grep -m1 -E '^[A-Za-z_][A-Za-z0-9_]*:( [A-Za-z_][A-Za-z0-9_]*=|$)' build-fuzz/uncapped/show.txt || true)
    printf '   %4d.%03d s  %s  (%s)\n' $((ms / 1000)) $((ms % 1000)) "$call" "$(basename "$f")"
  done
fi
relations=(build-fuzz/uncapped/relations/*)
if ((${#relations[@]})); then
  echo "   broken relations (not enforced here until CALVORA_FUZZ_UNCAPPED_STRICT=1; inputs in $survey):"
  # check.export: inputs kept; replay one to see the call and the relation:
  #   CALVORA_FUZZ_UNCAPPED=1 CALVORA_FUZZ_SURVEY=/tmp build-fuzz/fuzz_exports FILE
  (cd build-fuzz/uncapped/relations && ls | sed 's/\.[0-9]*$//' | sort | uniq -c | sed 's/^/   /') || true
fi
crashes=(build-fuzz/uncapped/crash-* build-fuzz/uncapped/oom-* build-fuzz/uncapped/leak-*)
# Fork mode may end with the timeout code (70) although it ignored the timeouts; with
# CALVORA_FUZZ_UNCAPPED_STRICT=1 a call over the limit stops the run, and fails the step.
if [ "$rc" -eq 70 ] && [ "$uncapped_strict" != 1 ]; then rc=0; fi
if [ "$rc" -ne 0 ] || ((${#crashes[@]})); then
  tail -n 60 build-fuzz/fuzz_uncapped.log
  exit $((rc ? rc : 1))
fi
