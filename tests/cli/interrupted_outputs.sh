#!/usr/bin/env bash
# A long tolerance study writing --svg FILE, ended by a signal part way:
# FILE keeps the chart it had and nothing is left beside it.
set -u
program=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
failures=0
for signal in INT TERM HUP; do
  printf 'the previous chart' >"$folder/chart.svg"
  # (A job started in the background ignores SIGINT unless told otherwise.)
  env --default-signal=INT "$program" tolerance series-rlc 'R=1k±5%' L=.47 C=1u V=10 F=1000 --runs 1000000000 \
    --threads 1 --plot I --svg "$folder/chart.svg" >/dev/null 2>&1 &
  pid=$!
  # The unfinished file appears beside the chart before the runs start.
  for _ in $(seq 200); do
    compgen -G "$folder/.chart.svg.*" >/dev/null && break
    sleep 0.05
  done
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  left=$(ls -A "$folder")
  if [[ $status != $((128 + $(kill -l "$signal"))) || $(cat "$folder/chart.svg") != "the previous chart" ||
        $left != chart.svg ]]; then
    echo "FAIL SIG$signal: status $status, folder: $left"
    failures=$((failures + 1))
  fi
done
echo "$((3 - failures)) passed, $failures failed"
[[ $failures == 0 ]]
