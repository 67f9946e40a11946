#!/usr/bin/env bash
# tolerance under a process limit that lets it start no thread, or only
# some of those asked for: the same report as without the limit, status 0.
# The limit counts every process of a user, so the runs take a user id of
# their own that nothing else on the machine runs as (setting it needs
# root; elsewhere the check is skipped with status 77).
set -u
program=$1
if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null || ! command -v prlimit >/dev/null; then
  echo "skipped: needs root, setpriv and prlimit"
  exit 77
fi
uid=$((61000 + $$ % 4000))
# The leak checker of a sanitizer build starts a thread of its own at exit,
# which such a limit refuses.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
study=(tolerance series-rlc 'R=1k±5%' L=.47 'C=1u±10%' V=10 F=1000 --runs 50000 --threads 8)
wanted=$("$program" "${study[@]}")
failures=0
for limit in 1 2 4; do
  got=$(setpriv --reuid=$uid --regid=$uid --clear-groups prlimit --nproc=$limit \
    "$program" "${study[@]}" 2>/tmp/thread_limits.$$)
  status=$?
  err=$(cat /tmp/thread_limits.$$)
  if [[ $status != 0 || -n $err || $got != "$wanted" ]]; then
    echo "FAIL --nproc=$limit: status $status, stderr: $err"
    failures=$((failures + 1))
  fi
done
rm -f /tmp/thread_limits.$$
echo "$((3 - failures)) passed, $failures failed"
[[ $failures == 0 ]]
