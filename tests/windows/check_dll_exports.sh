#!/usr/bin/env bash
# Check that a DLL exports exactly the names of its module-definition file,
# undecorated, each under the ordinal the file gives it.
#   check_dll_exports.sh <dll> <def> <objdump>
set -euo pipefail
dll=$1 def=$2 objdump=$3
want=$(sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\)[[:space:]]*@\([0-9]*\).*/\2 \1/p' "$def" | sort -n)
# "[Ordinal/Name Pointer] Table" rows: "[ index] name", ordinal = index + base
base=$("$objdump" -p "$dll" | sed -n 's/^Ordinal Base[[:space:]]*//p' | head -n 1)
got=$("$objdump" -p "$dll" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
  | sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([^[:space:]]*\).*/\1 \2/p' \
  | awk -v b="$base" '{print $1 + b, $2}' | sort -n)
module=$("$objdump" -p "$dll" | sed -n 's/^Name[[:space:]]*[0-9a-f]* //p' | head -n 1)
expected_module=$(sed -n 's/^LIBRARY[[:space:]]*//p' "$def").dll
if [ "$module" != "$expected_module" ]; then
  echo "$dll: module name '$module', expected '$expected_module'"; exit 1
fi
if [ "$got" != "$want" ]; then
  echo "$dll: exports differ from $def"
  diff <(echo "$want") <(echo "$got") | head -n 20
  exit 1
fi
echo "$dll: $(echo "$got" | wc -l) exports with the ordinals of $(basename "$def")"
