#!/usr/bin/env bash
# Builds, then renders the main window's pages and dialogs under Xvfb into PNG files.
#   bash scripts/screenshots.sh [OUTDIR]      (default: screenshots/)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
bash scripts/install-deps.sh
bash scripts/build.sh
xvfb-run -a -s "-screen 0 1280x1024x24" build/src/app/zorvex_screenshots "$out"
