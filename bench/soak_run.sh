#!/bin/sh
# Longer soak rounds by hand: random key streams through the whole program,
# and the tour of every screen on damaged picture files.
#
#   bench/soak_run.sh BUILD_DIR [SEED] [ROUNDS] [ASSET_ROUNDS] [KEYS]
#
# KEYS is the most keys one run types (3000 unless given).
# BUILD_DIR is a configured build (plain or -DKELDRIX_SANITIZE=ON); the soak
# executable is built there if needed. SEED defaults to one drawn from the
# clock and is printed, so a failing round can be run again alone with
# KELDRIX_SOAK_SEED=<the round's seed> KELDRIX_SOAK_ROUNDS=1.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SEED] [ROUNDS] [ASSET_ROUNDS] [KEYS]" >&2
  exit 2
fi
build=$1
seed=${2:-$(date +%s)}
rounds=${3:-20000}
assetRounds=${4:-2000}
keys=${5:-3000}
cmake --build "$build" --target soak_program >/dev/null
echo "soak: seed $seed, $rounds key rounds of at most $keys keys, $assetRounds asset rounds"
start=$(date +%s)
KELDRIX_SOAK_SEED=$seed KELDRIX_SOAK_ROUNDS=$rounds KELDRIX_SOAK_ASSET_ROUNDS=$assetRounds KELDRIX_SOAK_KEYS=$keys \
  "$build/tests/soak/soak_program" --gtest_brief=1
echo "soak: done in $(( $(date +%s) - start )) s"
