#!/usr/bin/env bash
# Builds the programs optimised and runs the benchmarks. Each compares against a reference
# measured in the same run: the line's own time for the same requests at 2400 baud, and the
# start-up of a minimal Qt main window. Then how long the desktop program lives on after File >
# Exit, against a goal of 200 ms; the CPU time of polling at 250 ms against q720ctl, at its start
# and after five minutes; the configuration report as a PDF against a minimal program drawing
# the same lines; recording into the commissioning history against Read Parameters, and listing
# one instrument's records from a large history against a history of only those records; a
# history of 1,000,000 records listed against sqlite3 and shown in File > History; forwarding
# 10,000 records to a shared history on PostgreSQL against the server inserting them itself, and
# listing one instrument from a shared history of 1,000,000 records against one of only its
# records; the fixed cost of one q720ctl call against a minimal QCoreApplication; and writing
# four paced simulated instruments at once against writing one.
#   scripts/bench.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQ720_BUILD_TESTS=OFF >/dev/null
cmake --build build-release --target q720_transfer_bench q720-sim q720 q720_minimal_window \
    q720_report_pdf_bench q720_history_bench q720ctl \
    q720_history_window_bench q720_minimal_core
# Every benchmark runs; one that misses its goal fails the script at the end.
missed=0
build-release/bin/q720_transfer_bench "${1:-3}" || missed=1
python3 bench/startup_bench.py build-release/bin || missed=1
python3 bench/exit_bench.py build-release/bin || missed=1
python3 bench/polling_cpu_bench.py build-release/bin || missed=1
# The same after five minutes of polling, when the trend holds a full window (six minutes).
python3 bench/polling_cpu_bench.py build-release/bin --steady 300 60 || missed=1
build-release/bin/q720_report_pdf_bench 40 || missed=1
build-release/bin/q720_history_bench "${1:-5}" || missed=1
python3 bench/history_scale_bench.py build-release/bin "${1:-5}" || missed=1
python3 bench/shared_history_bench.py build-release/bin "${1:-5}" || missed=1
python3 bench/ctl_call_bench.py build-release/bin || missed=1
python3 bench/parallel_write_bench.py build-release/bin "${1:-7}" || missed=1
exit "$missed"
