#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
source "$(dirname "$0")/scripts/common.sh"
install_missing "${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build -DTOWA_BUILD_TESTS=ON -DTOWA_BUILD_BENCH=ON
cd "$BUILD"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
