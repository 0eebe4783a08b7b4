#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs every test there, headless, beside the private CUPS and PostgreSQL servers.
#   bash scripts/test-sanitizers.sh
# Any sanitizer report fails the test that caused it, so the run is green only when clean.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
flags="-O1 -g -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${launcher[@]}" >/dev/null
cmake --build build-asan -j "$(nproc)"
cd build-asan
export QT_QPA_PLATFORM=offscreen
# UBSan stops the program at its first finding. Leak checking stays on; the suppressions file
# names, with a reason each, the libraries whose one-time allocations live until exit.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0"
bash ../scripts/with-cups.sh bash ../scripts/with-pg.sh ctest --output-on-failure -j "$(nproc)"
