#!/usr/bin/env bash
# Run the table host against the Windows DLLs under Wine and against the Linux
# build natively, and compare the answers bit for bit.
#   wine_table.sh <linux-build-dir> <windows-build-dir>
# The Windows build dir holds calvora/calvora.dll, norvale/norvale.dll and the
# two .def files; the hosts, the outputs and the Wine prefix go to its
# table-host/ folder.  Headless: Wine needs no display for a console program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
linux_build=$(cd "$1" && pwd)
win_build=$(cd "$2" && pwd)
out="$win_build/table-host"
mkdir -p "$out"

wine=$(command -v wine64 || true)
[ -n "$wine" ] || wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine || true)
if [ -z "$wine" ] || [ ! -x "$wine" ]; then
  echo "wine_table.sh: no wine64 (Debian package wine64)"; exit 1
fi
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || echo true)

# one host source, built for both systems against the export table of the headers
python3 "$root/tools/exports/gen_table.py" "$root/include" "$out/exports_table.hpp"
c++ -std=c++17 -O2 -Wall -Wextra -I"$out" "$here/table_host.cpp" -o "$out/table_host" -ldl -pthread
x86_64-w64-mingw32-g++-posix -std=c++17 -O2 -Wall -Wextra -I"$out" "$here/table_host.cpp" \
  -o "$out/table_host.exe" -static
cp "$win_build/calvora/calvora.dll" "$win_build/norvale/norvale.dll" "$out/"
cp "$win_build/calvora.def" "$win_build/norvale.def" "$out/"

export WINEPREFIX="$out/wineprefix" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installer at the first start
unset DISPLAY WAYLAND_DISPLAY
stop_wine() { timeout 30 "$wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

cd "$out"
linux_libs=("$linux_build/calvora/libcalvora.so" "$linux_build/norvale/libnorvale.so")
./table_host "${linux_libs[@]}" >linux.txt
./table_host --thread "${linux_libs[@]}" >linux-thread.txt
# the first start creates the prefix (a few seconds); every run is bounded
run_wine() { timeout -k 10 300 "$wine" table_host.exe "$@" calvora.dll norvale.dll calvora.def norvale.def \
               2>wine-stderr.txt; }
# a first start that fails while it makes the prefix gets one more try
run_wine >windows.txt || { stop_wine; run_wine >windows.txt; } ||
  { echo "table_host.exe failed under Wine:"; tail -n 20 wine-stderr.txt; exit 1; }
run_wine --thread >windows-thread.txt || { echo "table_host.exe --thread failed under Wine"; exit 1; }
run_wine --text-mode >windows-text.txt || { echo "table_host.exe --text-mode failed under Wine"; exit 1; }

sed -n 's/^# //p' windows.txt | grep -E "resolved|ordinal|control word"
resolved() { sed -n "s/^# $1: \([0-9]*\) of [0-9]* exports resolved by name/\1/p" windows.txt; }
echo "Windows DLLs under Wine: $(resolved calvora) + $(resolved norvale) exports resolved by name"
compare=(python3 "$here/compare_tables.py")
known=(--known "$here/known_differences.txt")
status=0
"${compare[@]}" linux.txt windows.txt "${known[@]}" --label "Windows DLLs under Wine" || status=1
"${compare[@]}" linux.txt windows-text.txt "${known[@]}" --text-mode --brief \
  --label "under Wine with stdout in text mode, once CR LF is read back as LF" || status=1
"${compare[@]}" linux.txt linux-thread.txt --label "Linux, on a new thread" || status=1
# A new Windows thread starts with the x87 at 53-bit precision; every export
# computes in the library's numeric state all the same, so this run must give
# the main thread's answers too.
sed -n 's/^# \(x87 control word of the new thread\)/under Wine, \1/p' windows-thread.txt
grep -h "^case [0-9]* Round(2.675, 2)" linux.txt windows-thread.txt | sed 's/^/  linux, then the new Windows thread: /'
"${compare[@]}" linux.txt windows-thread.txt "${known[@]}" --brief \
  --label "Windows DLLs under Wine, on a new thread" || status=1
exit $status
