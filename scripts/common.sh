# Shared by run.sh and test.sh: installs the missing Debian packages and builds.
set -euo pipefail
TOP="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$TOP/build"

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

RUN_PACKAGES=(g++ cmake make qt6-base-dev libgl-dev fonts-noto-cjk qt6-translations-l10n)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev libreoffice-writer-nogui poppler-utils xvfb ccache)

# Tests wait for the disk about half their time: more of them run at once
# than there are cores.
TEST_JOBS=$(( $(nproc) * 3 ))
export TEST_JOBS

build() {
  build_in "$BUILD" "$@"
}

# build_in <folder> [cmake options...]
build_in() {
  local folder="$1"
  shift
  local tools=()
  # The compiler cache, where it is installed: a build that compiles what an
  # earlier one compiled takes it from the cache. Paths are kept relative to
  # the clone, and the folder compiled in is left out of the key, so that a
  # fresh clone elsewhere shares the program's folders (the tests name their
  # data folder by its whole path, and compile again).
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$TOP" CCACHE_NOHASHDIR=true
    tools=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # gold links the test programs in a third of the time the default linker takes.
  command -v ld.gold >/dev/null && tools+=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
  cmake -S "$TOP" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tools[@]}" "$@" >/dev/null
  cmake --build "$folder" -j"$(nproc)"
}
