#!/usr/bin/env bash
# Builds q720ctl and q720-sim optimised and measures how long a line that goes dead takes to be
# reported: at the start of a read, at a parameter write and at the EEPROM store, each at the
# default answer delay (0 ms) and the largest (5000 ms). About three minutes a round.
#   scripts/bench-dead-line.sh [ROUNDS [DELAY_MS ...]]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQ720_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target q720ctl q720-sim
python3 bench/dead_line_bench.py build-release/bin "${1:-1}" "${@:2}"
