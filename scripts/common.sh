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
TEST_PACKAGES=(libgtest-dev libbenchmark-dev libreoffice-writer-nogui poppler-utils xvfb)

build() {
  build_in "$BUILD" "$@"
}

# build_in <folder> [cmake options...]
build_in() {
  local folder="$1"
  shift
  cmake -S "$TOP" -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$folder" -j"$(nproc)"
}
