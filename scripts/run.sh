#!/usr/bin/env bash
# Installs what is missing, builds, and opens the Zorvex window on the embedded SQLite default.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/src/app/zorvex "$@"
