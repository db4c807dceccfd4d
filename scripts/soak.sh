#!/usr/bin/env bash
# Soak: the bot plays N levels headless on one core (default 1000) and the run is judged: faults
# (a non-zero exit, a crash, a "[autoplay] fault" line), levels per minute, speed against real
# time, and memory at the end of each level (resident, and the heap in use, which must stay flat),
# as the peak over the first and the last 100 levels. Then the kill test: a run on one data directory is killed (SIGKILL) at 20 random moments
# and restarted each time; after every kill the store must pass SQLite's integrity check and no
# counter that only grows may have gone back.
#
#   scripts/soak.sh [N] [--seed S] [--kills K] [--no-kill] [--shoal PATH] [--keep DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

levels=1000
seed=1
kills=20
shoal=""
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift 2 ;;
    --kills) kills=$2; shift 2 ;;
    --no-kill) kills=0; shift ;;
    --shoal) shoal=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    [0-9]*) levels=$1; shift ;;
    *) echo "soak: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
if [ -z "$shoal" ]; then
  shoal=build/release/shoal
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target shoal >/dev/null
fi
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

# One core: the last one, which the build and other work leave alone more often than the first.
core=$(( $(nproc) - 1 ))
faults=0
fault() { echo "soak: FAULT: $*"; faults=$((faults + 1)); }

# ---- The long run ---------------------------------------------------------------------------
echo "soak: $levels levels, seed $seed, on core $core, data in $work/soak"
start=$(date +%s.%N)
set +e
taskset -c "$core" "$shoal" --headless --autoplay --levels "$levels" --seed "$seed" --data-dir "$work/soak" \
  --summary "$work/summary.json" >/dev/null 2>"$work/soak.err"
code=$?
set -e
end=$(date +%s.%N)
[ "$code" = 0 ] || fault "the run exited with $code: $(tail -3 "$work/soak.err")"
grep -q '\[autoplay\] fault' "$work/soak.err" 2>/dev/null && fault "$(grep '\[autoplay\] fault' "$work/soak.err" | head -3)"
python3 - "$work" "$levels" "$start" "$end" <<'PY' || faults=$((faults + 1))
import json, re, sys
work, wanted, start, end = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
try:
    summary = json.load(open(f"{work}/summary.json"))
except Exception as e:
    print(f"soak: FAULT: no summary: {e}")
    sys.exit(1)
levels = summary["levels"]
totals = summary["totals"]
rss, heap, speeds = [], [], []
# The run's own output: the log file rotates and keeps only the latest levels.
for line in open(f"{work}/soak.err", encoding="utf-8", errors="replace"):
    m = re.search(r"\[autoplay\] level (\d+) .* rss (\d+) KiB, heap (\d+) KiB", line)
    if m:
        rss.append(int(m.group(2)))
        heap.append(int(m.group(3)))
    m = re.search(r"\[autoplay\] level \d+ [^:]*: ([0-9.]+) s, .* ([0-9.]+) s of game in ([0-9.]+) s", line)
    if m and float(m.group(3)) > 0:
        speeds.append((float(m.group(1)), float(m.group(2)) / float(m.group(3))))
wall = end - start
bad = [l for l in levels if l["result"] not in ("win", "fail", "end")]
print(f"soak: levels {len(levels)} of {wanted}: {totals['wins']} won, {totals['fails']} failed, "
      f"{totals['boss_levels']} boss levels ({totals['boss_wins']} won), {totals['gold_levels']} gold")
game = summary["frames"] / 60
print(f"soak: {wall:.1f} s wall, {len(levels) * 60 / wall:.1f} levels a minute on one core, {game:.0f} s of game "
      f"at {game / wall:.1f} x real time ({totals['seconds'] / max(1, len(levels)):.1f} s of play a level)")
print(f"soak: frame time p50 {totals['frame_ms_p50']:.3f} ms, p99 {totals['frame_ms_p99']:.3f} ms")
if speeds:
    # A typical level: about a minute of play (its menu and end screen counted in its game time).
    typical = sorted(x for play, x in speeds if 45 <= play <= 75)
    every = sorted(x for _, x in speeds)
    line = f"soak: speed per level: median {every[len(every) // 2]:.0f} x real time"
    if typical:
        line += f"; levels of 45 to 75 s of play ({len(typical)}): median {typical[len(typical) // 2]:.0f} x"
    print(line)
if rss:
    first, last = rss[:100], rss[-100:]
    print(f"soak: resident memory at level end: first {len(first)} levels peak {max(first)} KiB, "
          f"last {len(last)} levels peak {max(last)} KiB, growth {max(last) - max(first):+d} KiB")
    print(f"soak: heap in use at level end: first 100 levels peak {max(heap[:100])} KiB, "
          f"last 100 levels peak {max(heap[-100:])} KiB")
    # Flat: what the game holds in its last hundred levels may not be much more than in its first
    # hundred. The resident size also counts what the allocator keeps back, so it is shown, not judged.
    if len(heap) >= 200 and max(heap[-100:]) > max(heap[:100]) * 1.05 + 2048:
        print("soak: FAULT: the heap grows from level to level")
        sys.exit(1)
u = [l["index"] for l in bad]
if len(levels) != wanted or u:
    print(f"soak: FAULT: {len(levels)} levels settled, unfinished: {u[:5]}")
    sys.exit(1)
PY

# ---- The kill test ----------------------------------------------------------------------------
if [ "$kills" -gt 0 ]; then
  echo "soak: kill test, $kills kills"
  kill_dir="$work/kill"
  mkdir -p "$kill_dir"
  previous=""
  for i in $(seq 1 "$kills"); do
    taskset -c "$core" "$shoal" --headless --autoplay --levels 100000 --seed "$((seed + i))" --data-dir "$kill_dir" \
      >/dev/null 2>>"$work/kill.err" &
    pid=$!
    # Anywhere from the start-up (store opening) to well into play.
    sleep "$(python3 -c "import random; print(round(random.uniform(0.05, 4.0), 2))")"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    now=$(python3 - "$kill_dir/prefs.sqlite" "$previous" <<'PY'
import json, sqlite3, sys
path, previous = sys.argv[1], sys.argv[2]
db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
check = db.execute("PRAGMA integrity_check").fetchone()[0]
if check != "ok":
    print(f"FAULT integrity: {check}")
    sys.exit(0)
values = dict(db.execute("SELECT key, value FROM prefs"))
# Counters that only ever grow.
growing = ["Mission", "Boss", "HighFishScore", "TravelDistance", "SharksKill", "AdventureScore", "AdventureTime",
           "CrescentFish", "AchTraveDistance", "AchSharksKill", "AchGoldFish", "uPower", "uFish", "uBonus"]
if previous:
    before = json.loads(previous)
    for key in growing:
        if key in before and isinstance(before[key], (int, float)) and values.get(key, 0) < before[key]:
            print(f"FAULT went back: {key} {before[key]} -> {values.get(key)}")
            sys.exit(0)
print(json.dumps({k: values[k] for k in growing if k in values}))
PY
)
    case "$now" in
      FAULT*) fault "kill $i: $now" ;;
      *) previous=$now ;;
    esac
  done
  echo "soak: after $kills kills the store passes its integrity check; counters: $previous"
fi

echo "soak: faults: $faults"
[ "$faults" = 0 ]
