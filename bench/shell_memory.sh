#!/usr/bin/env bash
# Peak memory and stack depth of long use of the program.
#
# Runs keldrix-replay on the shipped pictures with 100 and with 10,000
# round trips between the main menu and the circuit menu, and with 100 and
# 10,000 Repeats of a complex-number conversion, and prints the peak
# resident set size of each run (from /usr/bin/time). The short scripts are
# padded with <wait 0> events, which do nothing, to the length of the long
# ones, so that both runs hold scripts of the same size and any difference
# is the program's own. The stack depth comes from the whole-flow test that
# measures it at every call into the platform.
#
#   bench/shell_memory.sh [BUILD_DIR]     (default: build)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$source_dir/build}" && pwd)
replay=$build_dir/keldrix-replay
tests=$build_dir/tests/test_shell
[[ -x $replay ]] || { echo "no $replay: build the keldrix-replay target first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs /usr/bin/time (Debian package: time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir"/assets/*.BIN "$source_dir"/assets/*.PSL "$work"/
cd "$work"

repeat() {  # text count
  local text=$1 count=$2 out=""
  for ((i = 0; i < count; i++)); do out+=$text; done
  printf '%s' "$out"
}

# Round trips: "1" then "9", two events each.
trips_script() {  # trips padded_to
  repeat 19 "$1"
  repeat '<wait 0>' $((2 * ($2 - $1)))
}
# Repeats: "R", three keys, Enter, three keys, Enter: nine events each.
repeats_script() {  # repeats padded_to
  printf '21470<Enter>470<Enter>'
  repeat 'R470<Enter>470<Enter>' "$1"
  repeat '<wait 0>' $((9 * ($2 - $1)))
}

peak_kib() {  # script file
  /usr/bin/time -f '%M' -o rss.txt "$replay" <"$1" >/dev/null
  cat rss.txt
}

trips_script 100 10000 >trips100.txt
trips_script 10000 10000 >trips10000.txt
repeats_script 100 10000 >repeats100.txt
repeats_script 10000 10000 >repeats10000.txt
printf '' >empty.txt

printf '%-44s %10s\n' "run" "peak RSS"
printf '%-44s %7s KiB\n' "start-up to the main menu (empty script)" "$(peak_kib empty.txt)"
printf '%-44s %7s KiB\n' "100 menu round trips (padded)" "$(peak_kib trips100.txt)"
printf '%-44s %7s KiB\n' "10,000 menu round trips" "$(peak_kib trips10000.txt)"
printf '%-44s %7s KiB\n' "100 conversion Repeats (padded)" "$(peak_kib repeats100.txt)"
printf '%-44s %7s KiB\n' "10,000 conversion Repeats" "$(peak_kib repeats10000.txt)"

if [[ -x $tests ]]; then
  echo
  "$tests" --gtest_filter='LongUse.*' | grep '\[ figures \]' | sed 's/^\[ figures \] //'
else
  echo "(no $tests: build test_shell for the stack depth figures)"
fi
