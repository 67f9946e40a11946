#!/usr/bin/env bash
# The real binary's writes checked end to end: a full disk, a closed
# standard output and a reader that goes away (with SIGPIPE ignored) each
# give status 3 and one line on standard error.
set -u
program=$1
sweep=(sweep series-rlc R=100 L=10m C=470n V=1 --from 1 --to 1meg --points 100000)
failures=0

expect() {  # what status stderr [the file named, "the output" when not given]
  local what=$1 status=$2 err=$3 file=${4:-the output}
  local lines
  lines=$(printf '%s' "$err" | grep -c '')
  if [[ $status != 3 || $lines != 1 || $err != "keldrix: cannot write $file: "* ]]; then
    echo "FAIL $what: status $status, stderr: $err"
    failures=$((failures + 1))
  fi
}

for form in "" --json --csv; do
  err=$("$program" "${sweep[@]}" $form 2>&1 >/dev/full)
  expect "sweep $form > /dev/full" $? "$err"
done
err=$("$program" solve series-rc R=1 C=1u V=1 F=1k 2>&1 >/dev/full)
expect "solve > /dev/full" $? "$err"
err=$("$program" solve series-rc R=1 C=1u V=1 F=1k 2>&1 >&-)
expect "solve >&-" $? "$err"
err=$("$program" "${sweep[@]}" --json 2>&1 >&-)
expect "sweep >&-" $? "$err"
err=$("$program" design series-rlc F0=1k Q=5 R=50 --series E12 2>&1 >/dev/full)
expect "design > /dev/full" $? "$err"
tolerance=(tolerance series-lc L=10m C=1u±10% V=1 F=1k --runs 2000)
err=$("$program" "${tolerance[@]}" --json 2>&1 >/dev/full)
expect "tolerance --json > /dev/full" $? "$err"
err=$("$program" "${tolerance[@]}" --plot F0 --svg /dev/full 2>&1 >/dev/null)
expect "tolerance --svg /dev/full" $? "$err" /dev/full
err=$("$program" "${sweep[@]}" --svg /dev/full 2>&1 >/dev/null)
expect "sweep --svg /dev/full" $? "$err" /dev/full

# The reader reads one line and goes; 100,000 rows fill the pipe long before
# that, so the program is still writing when the pipe breaks.
errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
(
  trap '' PIPE
  "$program" "${sweep[@]}" --csv 2>"$errfile" | head -n 1 >/dev/null
  exit "${PIPESTATUS[0]}"
)
expect "sweep | head with SIGPIPE ignored" $? "$(cat "$errfile")"

if ((failures)); then exit 1; fi
echo "all write failures gave status 3 and one line"
