#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz for SECONDS seconds each, starting from its seed
# corpus in fuzz/corpus/NAME (new inputs go to build/fuzz/corpus/NAME, so the repo's seeds stay
# small). Prints one line per target: the edges libFuzzer instruments and covers, the runs, and
# what it found. Exit status 1 when any target found a crash, a leak or a hang; the inputs are
# kept in build/fuzz/findings/NAME/.
set -uo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
found=0
printf '%-20s %12s %8s %10s  %s\n' target instrumented covered runs result
for bin in "$build"/*Fuzz; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  work=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$work" "$findings"
  log=$build/$name.log
  # Quiet the target's own output (libFuzzer keeps its reports); leaks count as findings.
  "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 \
         -artifact_prefix="$findings/" "$work" "$root/fuzz/corpus/$name" > "$log" 2>&1
  rc=$?
  edges=$(sed -nE 's/.*Loaded 1 modules +\(([0-9]+) inline.*/\1/p' "$log" | head -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  runs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")
  result=ok
  if [ $rc -ne 0 ] || ls "$findings" | grep -qE '^(crash|leak|timeout|oom)-'; then
    result="FOUND: $(ls "$findings" | head -3 | tr '\n' ' ')(see $log)"
    found=1
  fi
  printf '%-20s %12s %8s %10s  %s\n' "$name" "${edges:-?}" "${cov:-?}" "${runs:-?}" "$result"
done
exit $found
