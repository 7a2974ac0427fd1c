#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them.
#   scripts/fuzz.sh                 run every target for 10 minutes
#   scripts/fuzz.sh --smoke         run every target for 20 seconds (CI)
#   scripts/fuzz.sh --time 3600 fuzz_loader
# New inputs are collected in fuzz-out/<target>/; crashes land in fuzz-out/ as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=600
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --smoke) seconds=20 ;;
        --time) seconds="$2"; shift ;;
        -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
        *) targets+=("$1") ;;
    esac
    shift
done

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQ720_FUZZ=ON -DQ720_BUILD_GUI=OFF -DQ720_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz

if [ ${#targets[@]} -eq 0 ]; then
    for f in build-fuzz/bin/fuzz_*; do targets+=("$(basename "$f")"); done
fi

for t in "${targets[@]}"; do
    corpus="fuzz/corpus/${t#fuzz_}"
    out="fuzz-out/$t"
    mkdir -p "$out"
    echo "== $t for ${seconds}s"
    # Memory limits catch allocations out of proportion to the input's size.
    "build-fuzz/bin/$t" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=64 \
        -timeout=5 -max_len=4096 -print_final_stats=1 -artifact_prefix="fuzz-out/" \
        "$out" "$corpus"
done
