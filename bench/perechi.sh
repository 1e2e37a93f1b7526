#!/usr/bin/env bash
# Two failing calls in one operation, a larger sample than the test
# command's: every pair for routes of up to 20 calls, 200 drawn pairs for
# the longer ones (OLVI_SWEEP_SEED draws others).
# Usage: bench/perechi.sh [build/linux/olvi]
set -eu
cd "$(dirname "$0")/../tests/reliability"
OLVI_BIN="$(realpath "${1:-../../build/linux/olvi}")" OLVI_SWEEP_PAIRS_ALL=20 OLVI_SWEEP_PAIRS=200 \
  exec python3 -m unittest -v test_faults.Sweep.test_two_calls_of_one_operation_fail
