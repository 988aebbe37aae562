#!/usr/bin/env bash
# Installs the Debian packages the project needs; skips what is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  nlohmann-json3-dev zlib1g-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei
  libgsf-1-dev python3-xlwt python3-xlrd poppler-utils
  libcurl4-openssl-dev libsqlite3-dev libpugixml-dev libcpp-httplib-dev python3-zeep
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
