#!/usr/bin/env bash
# shoal --check-data on the shipped data (passes) and on a copy broken in a few places (fails, one
# "place: problem" line each), and on a configured catalogue in the player data directory.
set -euo pipefail
shoal=$(realpath "$1")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }

out="$work/out.txt"
"$shoal" --check-data --data-dir "$work/player" >"$out" || fail "the shipped data: exit $?: $(cat "$out")"
grep -q "no problems" "$out" || fail "the shipped data: $(cat "$out")"
echo "ok: the shipped data passes"

cp -r "$source_dir/data" "$work/data"
python3 - "$work/data" <<'PY'
import json, sys
root = sys.argv[1]
path = f"{root}/missions.json"
data = json.load(open(path, encoding="utf-8"))
data["missions"][3]["expr"] = "power >="
data["missions"][4]["icon"] = "no_such_icon"
json.dump(data, open(path, "w", encoding="utf-8"), ensure_ascii=False)
path = f"{root}/achievement.json"
data = json.load(open(path, encoding="utf-8"))
data["body"][1], data["body"][2] = data["body"][2], data["body"][1]
json.dump(data, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
mkdir -p "$work/player"
printf '%s' '{"missions": "{\"version\": \"9\", \"missions\": [{\"id\": \"r\", \"title\": \"t\", \"icon\": \"fish\", \"expr\": \"eels >= 3\"}]}"}' \
  >"$work/player/remote.json"
code=0
SHOAL_DATA_DIR="$work/data" "$shoal" --check-data --data-dir "$work/player" >"$out" || code=$?
[ "$code" = 1 ] || fail "a broken copy: exit $code, not 1: $(cat "$out")"
for line in 'missions\[3\] "m3": goal "power >=" does not parse' \
            'missions\[4\] "m4": icon "no_such_icon" is not in the mission icon set' \
            'the second kind must be "boss"' \
            'remote.json: missions: missions\[0\] "r": goal "eels >= 3" reads "eels"' \
            '^data check: 5 problems$'; do
  grep -qE "$line" "$out" || fail "a broken copy: no line matching '$line' in: $(cat "$out")"
done
echo "ok: a broken copy fails with its places"
