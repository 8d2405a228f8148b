#!/usr/bin/env bash
# Build the Debian packages with CPack and check what each one holds.
#   deb_test.sh <build-dir> <cpack>
set -euo pipefail
build=$1 cpack=$2
cd "$build"
rm -rf packages
"$cpack" -G DEB >/dev/null
runtime=$(ls packages/libcalvora1_*.deb) dev=$(ls packages/libcalvora-dev_*.deb)
list() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|'; }
need() {   # need <deb> <pattern>...
  local deb=$1; shift
  for pat in "$@"; do
    list "$deb" | grep -Eq "$pat" || { echo "$(basename "$deb") lacks $pat"; exit 1; }
  done
}
refuse() {
  local deb=$1; shift
  for pat in "$@"; do
    if list "$deb" | grep -Eq "$pat"; then echo "$(basename "$deb") should not hold $pat"; exit 1; fi
  done
}
need "$runtime" '/lib/.*libcalvora\.so\.1\.0\.0$' '/lib/.*libnorvale\.so\.1\.0\.0$' '/lib/.*libcalvora\.so\.1$'
refuse "$runtime" '/include/' '\.pc$' 'libcalvora\.so$'
need "$dev" '/include/calvora\.h$' '/include/norvale\.h$' '/include/calvora/api\.h$' \
  '/pkgconfig/calvora\.pc$' '/pkgconfig/norvale\.pc$' '/cmake/calvora/calvora-config\.cmake$' \
  '/cmake/norvale/norvale-config\.cmake$' 'libcalvora\.so$' '/calvora\.def$'
refuse "$dev" 'libcalvora\.so\.1\.0\.0$'
dpkg-deb -f "$dev" Depends | grep -q libcalvora1 || { echo "dev package does not depend on the runtime"; exit 1; }
echo "deb test passed"
