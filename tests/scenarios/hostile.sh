#!/usr/bin/env bash
# The real binary against what a hostile tester leaves in its way: a lost home and working
# directory, remote.json and window.json as devices, FIFOs, folders and giant files, broken fonts,
# a mistyped UI atlas, outputs that cannot be written and a log that only grows. Each run must end
# with the documented exit status and say what it refused in one log line.
set -euo pipefail
shoal=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY SHOAL_FONT SHOAL_ASSETS
fail() { echo "FAIL: $*"; exit 1; }
n=0

# expect CODE PATTERN NAME -- COMMAND...: the exit status and a line on stderr matching PATTERN.
expect() {
  local code=$1 pattern=$2 name=$3
  shift 4
  n=$((n + 1))
  local err="$work/err.$n" got=0
  timeout 120 "$@" >/dev/null 2>"$err" || got=$?
  [ "$got" = "$code" ] || { tail -5 "$err"; fail "$name: exit $got, not $code"; }
  grep -qE "$pattern" "$err" || { tail -5 "$err"; fail "$name: no line matching '$pattern'"; }
  echo "ok: $name"
}
headless() { echo "$shoal" --headless --frames 120 --splash-duration 0 --data-dir "$1"; }
# A window without a display: SDL's offscreen driver, as the window tests use. Mesa's drivers
# leave allocations behind at exit that the leak checker cannot name.
window() { echo env DISPLAY=:hostile SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$shoal" --frames 120 --splash-duration 0 --data-dir "$1"; }

# 1. No HOME, no XDG_DATA_HOME, and the working directory deleted under the game.
mkdir "$work/gone"
(cd "$work/gone" && rmdir "$work/gone" &&
  expect 0 '\[game\] no HOME, XDG_DATA_HOME or working directory' "no home, no working directory" -- \
    env -u HOME -u XDG_DATA_HOME TMPDIR="$work" "$shoal" --headless --frames 120 --splash-duration 0)
n=$((n + 1))  # counted in the subshell
[ -d "$work/shoal-data-$(id -u)" ] || fail "no fallback data directory"

# 2. remote.json a link to /dev/zero, or 100 MB: refused at once, and exit does not wait.
mkdir -p "$work/zero" "$work/big"
ln -s /dev/zero "$work/zero/remote.json"
expect 0 '\[remote\] cannot read .*remote.json: a character device' "remote.json -> /dev/zero" -- $(headless "$work/zero")
truncate -s 100M "$work/big/remote.json"
start=$(date +%s)
expect 0 '\[remote\] cannot read .*remote.json: larger than' "remote.json of 100 MB" -- $(headless "$work/big")
[ $(($(date +%s) - start)) -lt 30 ] || fail "a 100 MB remote.json held the game"

# 3. remote.json a FIFO: the reader never blocks, the game exits.
mkdir "$work/fifo" && mkfifo "$work/fifo/remote.json"
expect 0 '\[remote\] cannot read .*remote.json: a FIFO' "remote.json a FIFO" -- $(headless "$work/fifo")

# 4. window.json a folder, a FIFO, or a size no display has (where an OpenGL context can be had).
gl=1
$(window "$work/probe") >/dev/null 2>"$work/probe.err" || true
grep -q 'no window could be opened' "$work/probe.err" && { gl=0; echo "skip: no OpenGL context for the window cases"; }
if [ "$gl" = 1 ]; then
  mkdir -p "$work/wdir/window.json" "$work/wfifo" "$work/whuge"
  mkfifo "$work/wfifo/window.json"
  echo '{"width": 100000, "height": 100000, "fullscreen": false}' >"$work/whuge/window.json"
  expect 0 '\[window\] ignoring unreadable .*window.json: a directory' "window.json a folder" -- $(window "$work/wdir")
  expect 0 '\[window\] ignoring unreadable .*window.json: a FIFO' "window.json a FIFO" -- $(window "$work/wfifo")
  expect 0 '\[window\] saved size 100000x100000 does not fit' "window.json 100000x100000" -- $(window "$work/whuge")
  python3 - "$work/whuge/window.json" <<'PY' || fail "an oversized window size was saved back"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["width"] < 16384 and d["height"] < 16384, d
PY
fi

# 5. SHOAL_FONT a folder, the first 4,000 bytes of a font, a 16-byte collection header: refused,
# the system's font used instead.
font=$(fc-match -f '%{file}' 'sans-serif:lang=zh-cn' 2>/dev/null || true)
mkdir -p "$work/fontdir" "$work/f"
expect 0 '\[ui\] cannot use font .*fontdir: a directory' "SHOAL_FONT a folder" -- \
  env SHOAL_FONT="$work/fontdir" $(headless "$work/f")
if [ -f "$font" ]; then
  head -c 4000 "$font" >"$work/cut.ttf"
  head -c 16 "$font" >"$work/header.ttc"
  for broken in cut.ttf header.ttc; do
    expect 0 "\\[ui\\] cannot use font .*$broken" "SHOAL_FONT $broken" -- env SHOAL_FONT="$work/$broken" $(headless "$work/f")
    grep -q '^\[ui\] font: ' "$work/err.$n" || fail "$broken: the system's font was not used instead"
  done
fi

# 6. The UI atlas with a rectangle written as text.
cp -r "$(dirname "$0")/../../assets" "$work/assets"
python3 - "$work/assets/ui/ui_atlas.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
next(iter(d["sprites"].values()))["rect"] = "0,0,64,64"
json.dump(d, open(sys.argv[1], "w"))
PY
expect 0 '\[ui\] UI atlas sprite .* has no valid rect' "ui_atlas.json rect of the wrong type" -- \
  env SHOAL_ASSETS="$work/assets" $(headless "$work/f")

# 7. --screenshot without --frames: a usage error, not a run without end.
expect 2 '^shoal: --screenshot needs --frames' "--screenshot without --frames" -- "$shoal" --screenshot "$work/s.png"
[ "$(wc -l <"$work/err.$n")" = 1 ] || fail "usage error is not one line"

# 8. Outputs that cannot be written: exit 1 with a line saying so.
expect 1 '\[game\] cannot write summary /dev/full' "--summary /dev/full" -- \
  "$shoal" --headless --frames 120 --splash-duration 0 --data-dir "$work/f" --summary /dev/full
[ "$gl" = 0 ] || expect 1 'cannot write screenshot /dev/full' "--screenshot /dev/full" -- \
  env ASAN_OPTIONS=detect_leaks=0 "$shoal" --screenshot /dev/full --frames 30 --data-dir "$work/f"

# 9. The log rotates at 1 MB, keeping one older file.
mkdir "$work/log"
truncate -s 1100K "$work/log/shoal.log"
expect 0 '^\[game\] start ' "shoal.log over 1 MB" -- $(headless "$work/log")
[ "$(stat -c %s "$work/log/shoal.log.1")" = $((1100 * 1024)) ] || fail "the full log was not kept as shoal.log.1"
[ "$(stat -c %s "$work/log/shoal.log")" -lt 20000 ] || fail "shoal.log did not start again"

echo "hostile scenarios passed ($n runs)"
