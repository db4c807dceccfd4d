#!/usr/bin/env bash
# Builds the Debian package of the game: a release build installed under /usr, packed by CPack
# with its dependencies worked out from the shared libraries it links. Writes build/package/shoal_*.deb.
#   apt install ./build/package/shoal_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DSHOAL_BUILD_TESTS=OFF -DSHOAL_BUILD_BENCH=OFF >/dev/null
cmake --build build/package --target shoal shoal_manpage
(cd build/package && cpack -G DEB)
ls build/package/shoal_*.deb
