#!/usr/bin/env bash
# Checks that every C++ source in the repository is laid out as .clang-format says (clang-format 14, as
# on Debian 12): lists the files that are not and fails. "tools/check-format.sh --fix" formats them.
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || { echo "check-format: $format is not installed (apt-get install clang-format)" >&2; exit 2; }

mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
    # Twice: clang-format 14 settles some lines (picgen/Field.cpp) only on its second pass.
    "$format" -i "${files[@]}"
    "$format" -i "${files[@]}"
    exit 0
fi
bad=()
for file in "${files[@]}"; do
    "$format" --dry-run --Werror "$file" 2>/dev/null || bad+=("$file")
done
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}" >&2
    echo "check-format: ${#bad[@]} of ${#files[@]} files differ; tools/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files as .clang-format says"
