#!/usr/bin/env bash
# Runs each fuzzer for a number of seconds (one worker, one after the other): the highscore file's and the
# bitmap reader's, each on its generated seeds and the corpus it grew before. The corpora, the logs and any
# crash, leak or timeout input stay in the build folder. Exits non-zero when libFuzzer finds anything.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [more libFuzzer options]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
dir="$build/fuzz"
corpus="$dir/corpus"       # the highscore fuzzer's; grows during runs; new inputs go to the first folder given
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

# $1: the target, $2: its corpus, $3: its seeds, $4: its log, then libFuzzer options of its own.
run() {
    local target=$1 corpus=$2 seeds=$3 log=$4 status=0
    shift 4
    mkdir -p "$corpus"
    "$dir/$target" -max_total_time="$seconds" -timeout=25 -detect_leaks=1 -print_final_stats=1 \
        -artifact_prefix="$artefacts/$target-" "$@" "${options[@]}" "$corpus" "$seeds" \
        2>&1 | tee "$log" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "fuzz: libFuzzer found something in $target (exit $status); inputs in $artefacts:" >&2
        ls -l "$artefacts" >&2
    fi
    return "$status"
}
options=("$@")
status=0
# 1024 bytes hold more than the ten records a load reads, and a tail beyond them. An input that takes
# 25 s is a hang.
run fuzz_FHighscore "$corpus" "$dir/seeds" "$dir/fuzz.log" -max_len=1024 || status=$?
# 8 KB hold every header, palette and mask, and pictures of thousands of pixels in any packing.
run fuzz_Bitmap "$dir/bitmap-corpus" "$dir/bitmap-seeds" "$dir/bitmap-fuzz.log" -max_len=8192 || status=$?
exit "$status"
