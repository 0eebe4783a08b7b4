#!/usr/bin/env bash
# Installs the Debian packages Zorvex needs to build, run and test; does nothing when all are there.
#   bash scripts/install-deps.sh [MORE PACKAGES...]
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libqt6sql6-sqlite libqt6sql6-psql
  libsqlite3-dev sqlite3 libcsv-dev libcups2-dev libpq-dev libbenchmark-dev libzint-dev zbar-tools
  cups printer-driver-cups-pdf postgresql mdbtools
  fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei fonts-wqy-microhei
  qt6-translations-l10n librsvg2-bin desktop-file-utils xvfb xauth x11-apps imagemagick poppler-utils
  xdotool libx11-dev
  "$@"
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
