#!/usr/bin/env bash
# The real binary, headless: two starts measure the time between them; a SIGKILL loses nothing;
# a garbage preference file is set aside; a usage error exits 2 with one line.
set -euo pipefail
shoal=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }
json() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

# First start: splash, InitGameBase once, the game scene, "OpenSysTime" stored.
"$shoal" --headless --seed 1 --frames 600 --data-dir "$work/d" --summary "$work/s1.json" 2>"$work/log1"
[ "$(json "$work/s1.json" "d['scene']")" = "game" ] || fail "game scene not reached"
[ "$(json "$work/s1.json" "d['driver_states']")" = "['splash', 'menu']" ] || fail "states: $(json "$work/s1.json" "d['driver_states']")"
[ "$(grep -c '^\[ads\] init$' "$work/log1")" = 1 ] || fail "InitGameBase did not run exactly once"
first=$(json "$work/s1.json" "d['persistent']['OpenSysTime']")
case "$first" in -*) ;; *) fail "OpenSysTime not stored as local ticks: $first" ;; esac
[ "$(json "$work/s1.json" "d['seconds_since_previous_start']")" = "0.0" ] || fail "first start saw a previous one"

# Second start finds it and measures the time between.
sleep 1
"$shoal" --headless --seed 2 --frames 120 --splash-duration 0 --data-dir "$work/d" --summary "$work/s2.json" 2>/dev/null
python3 - "$work/s2.json" "$first" <<'PY' || fail "second start did not measure the time since the first"
import json, sys
d = json.load(open(sys.argv[1]))
gap = d["seconds_since_previous_start"]
assert 0.5 < gap < 120, gap
assert d["persistent"]["OpenSysTime"] != sys.argv[2]
PY

# SIGKILL during a run: the database passes its integrity check and holds what was written.
"$shoal" --headless --frames 100000000 --data-dir "$work/k" 2>/dev/null &
pid=$!
for _ in $(seq 1 100); do
  if sqlite3 "file:$work/k/prefs.sqlite?mode=ro" "select count(*) from prefs where key='OpenSysTime'" 2>/dev/null | grep -q 1; then break; fi
  sleep 0.1
done
sleep 0.3
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
[ "$(sqlite3 "$work/k/prefs.sqlite" 'pragma integrity_check')" = ok ] || fail "integrity check after SIGKILL"
[ -n "$(sqlite3 "$work/k/prefs.sqlite" "select value from prefs where key='OpenSysTime'")" ] || fail "OpenSysTime lost after SIGKILL"

# A garbage preference file is set aside; the game starts with defaults.
mkdir -p "$work/g"
head -c 5000 /dev/urandom > "$work/g/prefs.sqlite"
"$shoal" --headless --frames 200 --splash-duration 0 --data-dir "$work/g" --summary "$work/s3.json" 2>"$work/log3"
ls "$work/g" | grep -q 'prefs.sqlite.corrupt' || fail "garbage prefs not moved aside"
[ "$(json "$work/s3.json" "d['scene']")" = "game" ] || fail "no game scene after garbage prefs"

# Usage errors.
set +e
msg=$("$shoal" --no-such-flag 2>&1); code=$?
set -e
[ "$code" = 2 ] || fail "unknown flag exit code $code"
[ "$(printf '%s\n' "$msg" | wc -l)" = 1 ] || fail "usage error is not one line: $msg"
# The designer's cell tool answers in one JSON line (--where too).
"$shoal" --inspect-cell 10 -40 --level 3 > "$work/cell.json" || fail "--inspect-cell exit code"
[ "$(json "$work/cell.json" "d['hash']")" = "11065053" ] || fail "--inspect-cell hash: $(cat "$work/cell.json")"
[ "$(json <("$shoal" --where 30 -40) "d['surface']")" = "sea" ] || fail "--where"
"$shoal" --help | grep -q -- '--where LAT LON' || fail "--help"
echo "startup scenarios passed"
