#!/usr/bin/env bash
# Builds, then renders the main window's pages and dialogs under Xvfb into PNG files.
#   bash scripts/screenshots.sh [OUTDIR] [WxH]   (default: screenshots/, a 1366x768 screen)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-screenshots}"
bash scripts/install-deps.sh
bash scripts/build.sh
screen="${2:-1366x768}"
# The window takes the screen less a 40-px taskbar, as maximised on a laptop.
window="${screen%x*}x$(( ${screen#*x} - 40 ))"
xvfb-run -a -s "-screen 0 ${screen}x24" build/src/app/zorvex_screenshots "$out" "$window"
