#!/usr/bin/env bash
# Runs the highscore fuzzer for a number of seconds (one worker) on the generated seeds and the corpus
# it grew before. The corpus, the log and any crash, leak or timeout input stay in the build folder.
# Exits non-zero when libFuzzer finds anything.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [more libFuzzer options]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
dir="$build/fuzz"
corpus="$dir/corpus"       # grows during runs; new inputs go to the first folder given
artefacts="$dir/artefacts"
mkdir -p "$corpus" "$artefacts"

# The fuzzer's working directory goes in a scratch folder in memory, removed even after a crash.
scratch=$(mktemp -d /dev/shm/spiel-fuzz-XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export TMPDIR=$scratch XDG_RUNTIME_DIR=$scratch/runtime

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$(dirname "$(realpath "$0")")/lsan.supp:print_suppressions=0
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
if [ -n "$symbolizer" ]; then
    export ASAN_SYMBOLIZER_PATH="$symbolizer"
fi

# 1024 bytes hold more than the ten records a load reads, and a tail beyond them. An input that takes
# 25 s is a hang.
status=0
"$dir/fuzz_FHighscore" -max_total_time="$seconds" -max_len=1024 -timeout=25 -detect_leaks=1 \
    -print_final_stats=1 -artifact_prefix="$artefacts/" "$@" "$corpus" "$dir/seeds" \
    2>&1 | tee "$dir/fuzz.log" || status=$?
if [ "$status" -ne 0 ]; then
    echo "fuzz: libFuzzer found something (exit $status); inputs in $artefacts:" >&2
    ls -l "$artefacts" >&2
fi
exit "$status"
