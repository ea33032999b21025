#!/usr/bin/env bash
# Runs every test program of a build whole, three times over in shuffled
# orders for each of a few seeds, the programs side by side: no test may lean
# on what an earlier one left behind.
#   scripts/shuffled-tests.sh <build folder>
set -euo pipefail
tests="$1/tests"
logs="$1/shuffled-logs"
mkdir -p "$logs"
seeds=(7 1234 20241216)

one_run() {
  local program="$1" seed="$2" log="$3/$(basename "$1")-$2.log"
  if QT_QPA_PLATFORM=offscreen "$program" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed="$seed" >"$log" 2>&1; then
    return 0
  fi
  echo "FAILED: $program --gtest_shuffle --gtest_repeat=3 --gtest_random_seed=$seed (log: $log)"
  grep -E '^\[  FAILED  \] [^ ]+$|Failure|ERROR: ' "$log" | sort -u | head -20
  return 1
}
export -f one_run

find "$tests" -maxdepth 1 -type f -name 'test_*' -executable | sort | while read -r program; do
  for seed in "${seeds[@]}"; do echo "$program" "$seed"; done
done | xargs -P "${TEST_JOBS:-$(nproc)}" -n 2 bash -c 'one_run "$0" "$1" "'"$logs"'"'
echo "Every test program passed whole in shuffled orders (seeds ${seeds[*]})."
