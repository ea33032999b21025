#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (address and undefined-
# behaviour checks) into build-fuzz/ and runs one of them.
#   scripts/fuzz.sh rtf|records [seconds] [libFuzzer options...]
source "$(dirname "$0")/common.sh"
target="${1:-rtf}"
seconds="${2:-60}"
shift $(( $# > 2 ? 2 : $# ))
case "$target" in
  rtf) program=fuzz_rtf_reader; seeds=("$TOP/fuzz/corpus/rtf" "$TOP/tests/data/rtf"); limits=(-max_len=65536) ;;
  records) program=fuzz_record_readers; seeds=("$TOP/fuzz/corpus/records"); limits=(-max_len=8192) ;;
  *) echo "usage: $0 rtf|records [seconds] [libFuzzer options...]" >&2; exit 2 ;;
esac
install_missing "${RUN_PACKAGES[@]}" clang libclang-rt-dev
FUZZ_BUILD="$TOP/build-fuzz"
cmake -S "$TOP" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DTOWA_FUZZ=ON -DTOWA_BUILD_TESTS=OFF -DTOWA_BUILD_BENCH=OFF >/dev/null
cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target "$program"
# New inputs found go to build-fuzz/corpus/<target>/, the seeds stay as they are.
found="$FUZZ_BUILD/corpus/$target"
mkdir -p "$found"
cd "$FUZZ_BUILD"
QT_QPA_PLATFORM=offscreen "fuzz/$program" -max_total_time="$seconds" -rss_limit_mb=4096 "${limits[@]}" "$@" \
  "$found" "${seeds[@]}"
