#!/bin/sh
# Longer soak rounds by hand: random key streams through the whole program,
# and the tour of every screen on damaged picture files.
#
#   bench/soak_run.sh BUILD_DIR [SEED] [ROUNDS] [ASSET_ROUNDS]
#
# BUILD_DIR is a configured build (plain or -DKELDRIX_SANITIZE=ON); the soak
# executable is built there if needed. SEED defaults to one drawn from the
# clock and is printed, so a failing round can be run again alone with
# KELDRIX_SOAK_SEED=<the round's seed> KELDRIX_SOAK_ROUNDS=1.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SEED] [ROUNDS] [ASSET_ROUNDS]" >&2
  exit 2
fi
build=$1
seed=${2:-$(date +%s)}
rounds=${3:-20000}
assetRounds=${4:-2000}
cmake --build "$build" --target soak_program >/dev/null
echo "soak: seed $seed, $rounds key rounds, $assetRounds asset rounds"
start=$(date +%s)
KELDRIX_SOAK_SEED=$seed KELDRIX_SOAK_ROUNDS=$rounds KELDRIX_SOAK_ASSET_ROUNDS=$assetRounds \
  "$build/tests/soak/soak_program" --gtest_brief=1
echo "soak: done in $(( $(date +%s) - start )) s"
