#!/usr/bin/env bash
# Installs what is missing, builds a release and starts the game: a window when there is a
# display, the headless demo otherwise. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target shoal
exec ./build/release/shoal "$@"
