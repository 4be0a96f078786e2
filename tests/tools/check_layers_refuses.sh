#!/usr/bin/env bash
# The layer check against small trees of its own: each case one source file that includes one header, and
# whether the check must let it pass. A check that lets everything pass fails here.
# check_layers_refuses.sh <check-layers.sh> <QtGui include dir> <QtWidgets include dir>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
check=$1
qt_gui=$2
qt_widgets=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# file | include line | verdict
cases=(
    "scores/Ok.cpp|#include <QString>|passes"
    "scores/Loop.cpp|#include <QEventLoop>|refused"
    "scores/Clock.cpp|#include <QElapsedTimer>|refused"
    "game/Timer.cpp|#include <QtCore/QTimer>|refused"
    "movers/App.cpp|#include <QCoreApplication>|refused"
    "toolkit/Loop.cpp|#include <QEventLoop>|passes"
    "lot/Widget.cpp|#include <QWidget>|refused"
    "toolkit/Widget.cpp|#include <QWidget>|passes"
    "game/Access.cpp|#include \"toolkit/WidgetAccess.h\"|refused"
    "lot/Up.cpp|#include \"scores/UPunkte.h\"|refused"
    "game/Down.cpp|#include \"scores/UPunkte.h\"|passes"
)
for case in "${cases[@]}"; do
    IFS='|' read -r file line verdict <<<"$case"
    tree="$tmp/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    printf '%s\n' "$line" >"$tree/$file"
    if bash "$check" "$tree" "$qt_gui" "$qt_widgets" >"$tmp/out" 2>&1; then got=passes; else got=refused; fi
    if [ "$got" != "$verdict" ]; then
        echo "FAIL: $file with '$line' $got, expected: $verdict" >&2
        cat "$tmp/out" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "layer check: ${#cases[@]} cases as expected"
