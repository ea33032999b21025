#!/usr/bin/env bash
# Fails when a folder of the program includes from a folder above it.
# The layers, lowest first; each may include only from itself and below.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform core daytexts diary maintenance app)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  folder=${layers[i]}
  above=("${layers[@]:i+1}")
  [ ${#above[@]} -eq 0 ] && continue
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(IFS='|'; echo "${above[*]}"))/"
  if grep -rnE "$pattern" "$folder" --include='*.h' --include='*.cpp'; then
    echo "check-layers: $folder/ includes from a folder above it (order: ${layers[*]})" >&2
    status=1
  fi
done
exit $status
