#!/usr/bin/env bash
# Installs what the project needs, builds the programs and starts the desktop program with the
# simulated instrument. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ720_BUILD_TESTS=OFF
cmake --build build
if [ -x build/bin/q720 ]; then
    exec build/bin/q720 --simulate "$@"
fi
exec build/bin/q720ctl --help
