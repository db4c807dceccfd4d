#!/usr/bin/env bash
# The game runs unchanged without a window: only src/platform/sdl may include SDL or OpenGL headers.
set -u
root=${1:-.}
hits=$(grep -rnE '#\s*include\s*[<"](SDL|epoxy|GL/|GLES)' "$root/src" --include='*.h' --include='*.cpp' | grep -v "/src/platform/sdl/" || true)
if [ -n "$hits" ]; then
  echo "window headers outside src/platform/sdl:"; echo "$hits"; exit 1
fi
echo "layering ok"
