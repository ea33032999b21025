#!/usr/bin/env bash
# Installs what is missing, builds the diary and starts it.
source "$(dirname "$0")/scripts/common.sh"
install_missing "${RUN_PACKAGES[@]}"
build -DTOWA_BUILD_TESTS=OFF -DTOWA_BUILD_BENCH=OFF -DTOWA_SANITIZE=OFF -DTOWA_WERROR=OFF
exec "$BUILD/トワツヅリ/towatsuzuri" "$@"
