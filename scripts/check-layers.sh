#!/usr/bin/env bash
# Fails when a folder of the program includes from a folder above it.
# The layers, lowest first; each may include only from itself and below.
# A quoted include names its file from the top of the tree ("core/TextRoutines.h"):
# one that climbs out of its folder ("../daytexts/…"), starts at the root
# or is computed by a macro would pass by the folder names unseen, so the
# program's folders may not use those forms at all.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform core daytexts diary maintenance app)
status=0
refuse() {
  echo "check-layers: $1" >&2
  status=1
}
for ((i = 0; i < ${#layers[@]}; i++)); do
  folder=${layers[i]}
  below=("${layers[@]:0:i+1}")
  above=("${layers[@]:i+1}")
  sources=$(find "$folder" -name '*.h' -o -name '*.cpp')
  [ -z "$sources" ] && continue
  if [ ${#above[@]} -gt 0 ] &&
     grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(IFS='|'; echo "${above[*]}"))/" $sources; then
    refuse "$folder/ includes from a folder above it (order: ${layers[*]})"
  fi
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\.?/' $sources; then
    refuse "$folder/ includes by a path that climbs out of a folder: name the file from the top (\"core/TextRoutines.h\")"
  fi
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]/' $sources; then
    refuse "$folder/ includes by an absolute path: name the file from the top (\"core/TextRoutines.h\")"
  fi
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[^"<[:space:]]' $sources; then
    refuse "$folder/ has an include computed by a macro, which this check cannot follow"
  fi
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $sources |
     grep -vE "#[[:space:]]*include[[:space:]]*\"($(IFS='|'; echo "${below[*]}"))/"; then
    refuse "$folder/ has a quoted include that is not named from the top of one of: ${below[*]}"
  fi
done
exit $status
