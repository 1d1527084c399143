#!/usr/bin/env bash
# Runs every libFuzzer target of build/fuzz from its seed corpus in fuzz/corpus/NAME (new inputs
# go to build/fuzz/corpus/NAME, so the repo's seeds stay small; that corpus is kept between runs
# and grows with each one). Prints one line per target: the edges libFuzzer instruments and
# covers, the runs, the time it was given, and what it found. Exit status 1 when any target found
# a crash, a leak or a hang; the inputs are kept in build/fuzz/findings/NAME/.
#
# The budget is scaled to each target's speed: a target gets SECONDS, or the time it needs for
# MIN_RUNS inputs when that is longer, but never more than MAX_FACTOR × SECONDS. A target that
# starts a store for every input runs a few hundred a second, a parser a hundred thousand; the
# same seconds for both left the slow ones a few thousand inputs, far too few to reach what
# they guard. The speed is taken from a short first run, whose inputs count too.
set -uo pipefail
seconds=${1:-60}
min_runs=${MIN_RUNS:-50000}
max_factor=${MAX_FACTOR:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
found=0
# Targets whose input is a whole store file: room for a real store of a few pages.
declare -A max_len=([PrefsFileFuzz]=16384)
printf '%-20s %12s %8s %10s %8s  %s\n' target instrumented covered runs seconds result
for bin in "$build"/*Fuzz; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  work=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$work" "$findings"
  log=$build/$name.log
  extra=()
  [ -n "${max_len[$name]:-}" ] && extra+=(-max_len="${max_len[$name]}")
  run() {
    # Quiet the target's own output (libFuzzer keeps its reports); leaks count as findings.
    "$bin" -max_total_time="$1" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=3 "${extra[@]}" \
           -artifact_prefix="$findings/" "$work" "$root/fuzz/corpus/$name" > "$2" 2>&1
  }
  probe=$(( seconds < 10 ? seconds : 10 ))
  run "$probe" "$log.probe"
  rc=$?
  probe_runs=$(grep -E '^#[0-9]+' "$log.probe" | tail -1 | sed -nE 's/^#([0-9]+).*/\1/p')
  rate=$(( ${probe_runs:-0} / (probe > 0 ? probe : 1) ))
  budget=$seconds
  if [ "$rate" -gt 0 ]; then
    needed=$(( min_runs / rate ))
    [ "$needed" -gt "$budget" ] && budget=$needed
  fi
  [ "$budget" -gt $(( seconds * max_factor )) ] && budget=$(( seconds * max_factor ))
  rest=$(( budget - probe ))
  if [ $rc -eq 0 ] && [ "$rest" -gt 0 ]; then
    run "$rest" "$log"
    rc=$?
  else
    mv "$log.probe" "$log"
    probe_runs=0
  fi
  edges=$(sed -nE 's/.*Loaded 1 modules +\(([0-9]+) inline.*/\1/p' "$log" | head -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  runs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")
  [ -n "$runs" ] && runs=$(( runs + ${probe_runs:-0} ))
  rm -f "$log.probe"
  result=ok
  if [ $rc -ne 0 ] || ls "$findings" | grep -qE '^(crash|leak|timeout|oom)-'; then
    result="FOUND: $(ls "$findings" | head -3 | tr '\n' ' ')(see $log)"
    found=1
  fi
  printf '%-20s %12s %8s %10s %8s  %s\n' "$name" "${edges:-?}" "${cov:-?}" "${runs:-?}" "$budget" "$result"
done
exit $found
