#!/usr/bin/env bash
# Install the build into a scratch prefix, then build and run a consumer
# program against it twice: through find_package and through pkg-config.
#   install_test.sh <build-dir> <cmake> <c-compiler>
set -euo pipefail
build=$1 cmake=$2 cc=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
libdir=$(ls -d "$prefix"/lib* | head -n 1)
for f in include/calvora.h include/norvale.h include/calvora/api.h; do
  test -f "$prefix/$f" || { echo "missing $f"; exit 1; }
done
for lib in calvora norvale; do
  test -L "$libdir/lib$lib.so" || { echo "missing lib$lib.so link"; exit 1; }
  soname=$(readelf -d "$libdir/lib$lib.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  test "$soname" = "lib$lib.so.1" || { echo "lib$lib soname is '$soname'"; exit 1; }
done

# find_package
"$cmake" -S "$here" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" >/dev/null
"$cmake" --build "$work/cmake-build" >/dev/null
LD_LIBRARY_PATH="$libdir" "$work/cmake-build/consumer"

# pkg-config
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046
"$cc" -o "$work/consumer-pc" "$here/consumer.c" $(pkg-config --cflags --libs calvora norvale)
LD_LIBRARY_PATH="$libdir" "$work/consumer-pc"
echo "install test passed"
