#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: unit and scenario tests under the address
# and undefined-behaviour sanitizers, the engine's threaded tests under the thread sanitizer in a
# -march=native build (the flock's determinism with it), the window tests on the offscreen video
# driver, and the condition fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
werror=OFF
debug_flags=()
if [ "${CI:-}" = "true" ]; then
  werror=ON
  # Line tables are all a sanitizer report needs; full debug information only slows the CI build.
  debug_flags=("-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1")
fi
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
start=$(date +%s)
section() { echo; echo "== $1 ($(( $(date +%s) - start )) s)"; }

section "formatting"
bash tools/check-format.sh .

section "debug build (address + undefined-behaviour sanitizers)"
cmake --preset debug -DSHOAL_WERROR=$werror -DSHOAL_BUILD_BENCH=OFF "${debug_flags[@]}" >/dev/null
cmake --build --preset debug -j "$jobs"

section "unit, scenario and window tests"
# Without a display the window tests open the offscreen video driver themselves.
ctest --preset debug -j "$jobs" --timeout 300
./build/debug/shoal --check-data

section "autoplay: 30 levels under the address and undefined-behaviour sanitizers"
# Two shards of 15 levels side by side (one worker thread each: they share two cores), about three
# minutes each. A budget of 150,000 frames a shard (42 minutes of play) bounds the step if levels grow
# long; a shard that runs out of it fails the step, as a bot that stops finishing levels does.
autoplay_dir=$(mktemp -d)
pids=()
for shard in 1 2; do
  SHOAL_THREADS=1 ./build/debug/shoal --headless --autoplay --levels 15 --frames 150000 --seed "$shard" --data-dir "$autoplay_dir/$shard" \
    --summary "$autoplay_dir/$shard.json" >/dev/null 2>"$autoplay_dir/$shard.log" &
  pids+=($!)
done
for i in 0 1; do
  wait "${pids[$i]}" || { tail -30 "$autoplay_dir/$((i + 1)).log"; echo "autoplay shard $((i + 1)) failed"; exit 1; }
done
python3 - "$autoplay_dir" <<'PY'
import json, sys
levels = 0
for shard in (1, 2):
    s = json.load(open(f"{sys.argv[1]}/{shard}.json"))
    settled = sum(1 for l in s["levels"] if l["result"] != "unfinished")
    levels += settled
    t = s["totals"]
    print(f"autoplay shard {shard}: {settled} levels, {t['wins']} won, {t['fails']} failed, {t['fish']} fish, "
          f"{s['frames']} frames")
assert levels == 30, f"the bot settled {levels} of 30 levels within the frame budget"
PY
if grep -h '\[autoplay\] fault' "$autoplay_dir"/*/shoal.log; then echo "autoplay: the bot got stuck"; exit 1; fi
rm -rf "$autoplay_dir"

section "installed game: files, menu entry, metadata, man page"
# Installed into a throwaway prefix, the game must start from there and read its files there.
install_root=$(mktemp -d)
cmake --install build/debug --prefix "$install_root/usr" >/dev/null
desktop-file-validate "$install_root/usr/share/applications/shoal.desktop"
appstreamcli validate --no-net --pedantic "$install_root/usr/share/metainfo/io.github.shoal.Shoal.metainfo.xml" >/dev/null
for size in 16 22 24 32 48 64 128 256 512; do
  test -s "$install_root/usr/share/icons/hicolor/${size}x${size}/apps/shoal.png"
done
man -l "$install_root/usr/share/man/man6/shoal.6" 2>/dev/null | grep -q -- "--headless"
env -u SHOAL_DATA_DIR -u SHOAL_ASSETS "$install_root/usr/games/shoal" --headless --frames 60 \
  --data-dir "$install_root/player" >/dev/null
grep -q "game files: $install_root/usr/share/games/shoal/data" "$install_root/player/shoal.log"
rm -rf "$install_root"

section "thread sanitizer, for this processor: flock, jobs, entity store, threads of the engine"
# The engine's tests link the engine only: the threads are all the engine's (job pool, flock jobs,
# the analytics writer, the remote reader), so this build compiles no game code. It is also built with
# the processor's own instruction set (-march=native -O2, fused multiply-adds among it), where the flock
# must give the same checksums.
cmake --preset tsan -DSHOAL_WERROR=$werror >/dev/null
cmake --build --preset tsan -j "$jobs" --target shoal_flock_tests shoal_platform_tests
ctest --preset tsan -j "$jobs" --timeout 300 -L flock
ctest --preset tsan -j "$jobs" --timeout 300 -L platform -R "Entity|Job|Parallel|Command|FileRemoteValues|HostileReaders|Radix|ThreadCount|AnalyticsLog"

section "condition fuzzer"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" --target shoal_fuzz_condition
bash fuzz/condition/run.sh build/fuzz/shoal_fuzz_condition "${SHOAL_FUZZ_SECONDS:-25}"

section "done"
