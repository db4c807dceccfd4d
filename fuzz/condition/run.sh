#!/usr/bin/env bash
# Runs an already built condition fuzzer over the seed corpus for a bounded time and fails on
# any finding (crash, sanitizer report, leak, hang, out-of-memory).
#   fuzz/condition/run.sh <path-to-fuzzer-binary> [seconds]
# New inputs go to a scratch copy of the corpus; findings are kept in $SHOAL_FUZZ_ARTIFACTS
# (default ./fuzz-artifacts).
set -uo pipefail

binary=${1:?usage: run.sh <path-to-fuzzer-binary> [seconds]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
artifacts=${SHOAL_FUZZ_ARTIFACTS:-$PWD/fuzz-artifacts}

if [ ! -x "$binary" ]; then
  echo "fuzz: no fuzzer binary at $binary" >&2
  exit 2
fi
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$scratch/fuzz.log
started=$scratch/started
touch "$started"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

mkdir -p "$scratch/corpus"
"$binary" "$scratch/corpus" "$here/corpus" \
  -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -detect_leaks=1 -max_len=8192 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" 2>&1 | tee "$log" | grep -vE '^#[0-9]+\s+(NEW|REDUCE|pulse)'
status=${PIPESTATUS[0]}

runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1)
findings=$(find "$artifacts" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) -newer "$started" 2>/dev/null | wc -l)
echo "fuzz: ${runs:-?} executions (limit ${seconds}s), exit status $status, $findings finding(s) in $artifacts"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  exit 1
fi
exit 0
