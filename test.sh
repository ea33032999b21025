#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and
# runs every test headless: each on its own through CTest, then each test
# program whole in shuffled orders, then all of them again built with the
# address, leak and undefined-behaviour checks (build-sanitize/), where the
# first report fails its test.
source "$(dirname "$0")/scripts/common.sh"
install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build -DTOWA_BUILD_TESTS=ON -DTOWA_BUILD_BENCH=ON -DTOWA_SANITIZE=OFF -DTOWA_WERROR=ON

# The plain build's tests wait for the disk much of their time, so they run
# while the sanitizer build compiles; their report follows the build's.
plain_log="$BUILD/plain-tests.log"
setsid bash -c 'cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$2" && "$3" "$1"' \
  plain-tests "$BUILD" "$TEST_JOBS" "$TOP/scripts/shuffled-tests.sh" >"$plain_log" 2>&1 &
plain_tests=$!
trap 'kill -- -$plain_tests 2>/dev/null || true' EXIT

SANITIZE_BUILD="$TOP/build-sanitize"
# A leak fails its test as any other report does; the suppressions name the
# allocations that Qt and the system's libraries keep for the whole run.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$TOP/tests/leak-suppressions.txt:print_suppressions=0"
# The layers' link checks are the plain build's.
build_in "$SANITIZE_BUILD" -DTOWA_BUILD_TESTS=ON -DTOWA_BUILD_BENCH=OFF -DTOWA_SANITIZE=ON -DTOWA_WERROR=OFF \
  -DTOWA_LINK_CHECKS=OFF

plain_status=0
wait $plain_tests || plain_status=$?
trap - EXIT
cat "$plain_log"
if [ $plain_status -ne 0 ]; then
  echo "The plain build's tests failed (log: $plain_log)." >&2
  exit $plain_status
fi
cd "$SANITIZE_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$TEST_JOBS"
