#!/usr/bin/env bash
# The bot plays two levels headless and records them; the recording replays to the same summary,
# byte for byte; a replay never writes over a store, and a broken recording stops with its reason.
set -euo pipefail
shoal=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY
fail() { echo "FAIL: $*"; exit 1; }
json() { python3 -c "import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))" "$@"; }

"$shoal" --headless --autoplay --levels 2 --seed 2 --data-dir "$work/a" --summary "$work/a.json" \
  --record "$work/run.rec" 2>"$work/a.log" || fail "the bot's run failed: $(tail -3 "$work/a.log")"
[ "$(json "$work/a.json" "len(d['levels'])")" = 2 ] || fail "levels: $(json "$work/a.json" "d['totals']")"
[ "$(json "$work/a.json" "all(l['fish'] > 0 and l['seconds'] > 1 for l in d['levels'])")" = True ] ||
  fail "the bot did not play: $(json "$work/a.json" "d['levels']")"
[ "$(json "$work/a.json" "d['totals']['levels']")" = 2 ] || fail "totals"
grep -q '^\[autoplay\] level 2 ' "$work/a.log" || fail "no log line for level 2"
# Every screen on the way had a row in the bot's table: it never had to press just anything.
if grep '\[autoplay\] .* does not go away' "$work/a.log"; then fail "a screen the bot does not know"; fi

# The bot's runs draw one step in four; drawing every step plays the same game (frame times aside).
"$shoal" --headless --autoplay --levels 1 --seed 2 --draw-every 1 --data-dir "$work/e" --summary "$work/e.json" \
  2>"$work/e.log" || fail "the run drawing every step failed: $(tail -3 "$work/e.log")"
python3 - "$work/a.json" "$work/e.json" <<'PY' || fail "drawing every step changed the game"
import json, sys
def level(path):
    l = dict(json.load(open(path))["levels"][0])
    for k in ("frame_ms_p50", "frame_ms_p99"):
        l.pop(k, None)
    return l
a, e = level(sys.argv[1]), level(sys.argv[2])
if a != e:
    print(a, e)
    sys.exit(1)
PY

# The replay: no bot, only the recorded input, the recorded clock and the recorded start.
"$shoal" --headless --replay "$work/run.rec" --data-dir "$work/b" --summary "$work/b.json" 2>"$work/b.log" ||
  fail "the replay failed: $(tail -3 "$work/b.log")"
cmp "$work/a.json" "$work/b.json" || fail "the replay's summary differs: $(diff "$work/a.json" "$work/b.json" | head -20)"

# A store that already holds a player's state is never overwritten by a replay.
set +e
"$shoal" --headless --replay "$work/run.rec" --data-dir "$work/a" 2>"$work/c.log"
code=$?
set -e
[ "$code" = 2 ] && grep -q "without a store" "$work/c.log" || fail "replay into a used data dir: $code $(cat "$work/c.log")"

# A recording cut short: the replay stops where it ends and says so.
head -n 200 "$work/run.rec" >"$work/short.rec"
set +e
"$shoal" --headless --replay "$work/short.rec" --data-dir "$work/d" 2>"$work/d.log" >/dev/null
code=$?
set -e
[ "$code" = 1 ] && grep -q "the recording ends at frame 199" "$work/d.log" || fail "short recording: $code $(grep replay "$work/d.log")"
echo "autoplay scenario: ok"
