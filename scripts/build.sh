#!/usr/bin/env bash
# Configures and builds Zorvex into build/ (Release with debug info).
#   bash scripts/build.sh [CMAKE OPTIONS...]     (ZORVEX_BUILD_DIR chooses another folder)
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
# A compiler cache, where the machine has one, makes rebuilds of unchanged files instant.
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
dir="${ZORVEX_BUILD_DIR:-build}"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
