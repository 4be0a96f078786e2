#!/usr/bin/env bash
# Fails when units of the game include each other in a circle (a unit: X.h with X.cpp), e.g. a window
# that includes its items while an item includes the window. tsort finds the loop and names it.
# tools/check-include-cycles.sh [source dir]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

edges=$(
    find toolkit lot movers scores game picgen -name '*.cpp' -o -name '*.h' | sort | while read -r file; do
        unit=${file%.*}
        # Each project include "folder/Name.h" (or "Name.h" beside the file) is an arrow to that unit.
        { grep -o '^#include "[^"]*\.h"' "$file" || true; } | sed 's/^#include "\(.*\)\.h"$/\1/' | while read -r target; do
            [[ $target == */* ]] || target=$(dirname "$file")/$target
            [ "$target" = "$unit" ] || echo "$unit $target"
        done
    done
)
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
    echo "include cycle among the units:" >&2
    echo "$loops" >&2
    exit 1
fi
echo "include cycles: none among $(sort -u <<<"$edges" | wc -l) include arrows"
