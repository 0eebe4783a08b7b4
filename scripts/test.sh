#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
export QT_QPA_PLATFORM=offscreen
# Printing tests use a private CUPS daemon with a PDF queue; server-mode tests a throwaway PostgreSQL.
bash ../scripts/with-cups.sh bash ../scripts/with-pg.sh ctest --output-on-failure -j "$(nproc)"
