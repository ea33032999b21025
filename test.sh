#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and
# runs every test headless: each on its own through CTest, then each test
# program whole in shuffled orders, then all of them again built with the
# address and undefined-behaviour checks (build-sanitize/), where the first
# report fails its test.
source "$(dirname "$0")/scripts/common.sh"
install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build -DTOWA_BUILD_TESTS=ON -DTOWA_BUILD_BENCH=ON -DTOWA_SANITIZE=OFF -DTOWA_WERROR=ON
(cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")
"$TOP/scripts/shuffled-tests.sh" "$BUILD"

SANITIZE_BUILD="$TOP/build-sanitize"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build_in "$SANITIZE_BUILD" -DTOWA_BUILD_TESTS=ON -DTOWA_BUILD_BENCH=OFF -DTOWA_SANITIZE=ON -DTOWA_WERROR=OFF
cd "$SANITIZE_BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
