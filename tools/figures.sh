#!/usr/bin/env bash
# Prints the figures the docs quote, from what the last runs left in the build folders: the sources, the
# suite and the suite under the sanitizers (make test, make sanitize), the soak (make soak), the fuzzers
# (make fuzz), the picture-memory peaks (in the suite) and the benchmarks' table (make bench). A run that has
# not been made is named so. The docs copy this output; no figure in them is typed by hand.
# tools/figures.sh [build folder, default build]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

section() { printf '\n## %s\n' "$1"; }
missing() { echo "(not run: $1)"; }

echo "# Figures of $(git rev-parse --short HEAD 2>/dev/null || echo 'this tree') on $(date -u +%Y-%m-%d)"
echo "machine: $(nproc) CPUs, $(awk '/MemTotal/ { printf "%.0f GB", $2 / 1048576 }' /proc/meminfo), load $(cut -d' ' -f1-3 /proc/loadavg)"

section "Sources"
git ls-files '*.cpp' '*.h' | awk -F/ '{ print $1 }' | sort | uniq -c |
    while read -r files folder; do
        lines=$(git ls-files "$folder" | grep -E '\.(cpp|h)$' | tr '\n' '\0' | xargs -0 cat | wc -l)
        printf '%-10s %4d files %7d lines\n' "$folder" "$files" "$lines"
    done

# The summary ctest gave at the end of its run, as the Makefile keeps it (ctest.txt).
for preset in test asan; do
    case $preset in test) section "make test" ;; asan) section "make sanitize" ;; esac
    log=$build/$preset/ctest.txt
    if [ ! -f "$log" ]; then
        missing "no $log"
        continue
    fi
    grep -E 'tests passed|Total Test time' "$log"
    skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep -c '^[[:space:]]*[0-9]' || true)
    echo "skipped: $skipped"
    sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep '^[[:space:]]*[0-9]' || true
    grep -E '^(unit|scenario|slow|xvfb) +=' "$log" || true
done

section "Picture memory (make test)"
if [ -f "$build/test/Testing/Temporary/LastTest.log" ]; then
    grep -h '^RESULT name=pictures_' "$build/test/Testing/Temporary/LastTest.log" || missing "no picture_memory run"
else
    missing "no test run in $build/test"
fi

section "make soak"
for preset in test asan; do
    log=$build/$preset/soak.txt
    if [ -f "$log" ]; then
        echo "$preset build:"
        # ctest's verbose output puts the test's number before each of its lines.
        sed -nE 's/^([0-9]+: )?((ticks |resident memory).*)/\2/p; /Total Test time/p' "$log"
    else
        missing "no $log"
    fi
done

section "make fuzz"
for target in FHighscore:fuzz.log Bitmap:bitmap-fuzz.log; do
    log=$build/fuzz/fuzz/${target#*:}
    echo "fuzz_${target%%:*}:"
    if [ -f "$log" ]; then
        grep -E '^(Done [0-9]+ runs|stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb))' "$log" || true
        grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$log" || true
    else
        missing "no $log"
    fi
done

section "make bench"
if [ -f "$build/bench/bench-results/table.txt" ]; then
    cat "$build/bench/bench-results/table.txt"
else
    missing "no $build/bench/bench-results/table.txt"
fi
