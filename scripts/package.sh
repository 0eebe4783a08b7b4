#!/usr/bin/env bash
# Builds the Debian package of Zorvex, build-deb/zorvex_VERSION_ARCH.deb, and checks it with lintian.
#   bash scripts/package.sh
# Install it with: apt install ./build-deb/zorvex_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev lintian
# Debian's compiler and linker flags (hardening among them); CMake reads CXXFLAGS and LDFLAGS
# but not CPPFLAGS, so the preprocessor flags join the compiler's.
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS" CFLAGS="$CFLAGS $CPPFLAGS"
# Build type None: only the flags above, as Debian's own packages are built.
ZORVEX_BUILD_DIR=build-deb bash scripts/build.sh -DCMAKE_BUILD_TYPE=None -DZORVEX_BUILD_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr
cd build-deb
rm -f zorvex_*.deb
cpack -G DEB >/dev/null
deb=$(ls zorvex_*.deb)
lintian --fail-on error "$deb"
echo "$PWD/$deb"
