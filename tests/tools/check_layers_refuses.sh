#!/usr/bin/env bash
# The layer check against small trees of its own: each case one source file that includes one header, and
# whether the check must let it pass. A check that lets everything pass fails here.
# check_layers_refuses.sh <check-layers.sh>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# file | include line | verdict
cases=(
    "scores/Ok.cpp|#include <QString>|passes"
    "scores/Spaced.cpp|  #  include <QByteArray>|passes"
    "scores/Module.cpp|    #include <QtCore>|refused"
    "scores/Loop.cpp|#include <QEventLoop>|refused"
    "scores/Clock.cpp|#include <QElapsedTimer>|refused"
    "game/Timer.cpp|#include <QtCore/QTimer>|refused"
    "game/TimerFile.cpp|#include <QtCore/qtimer.h>|refused"
    "game/LowerCase.cpp|#include <qtimer.h>|refused"
    "game/Quoted.cpp|#include \"QTimer\"|refused"
    "game/Indented.cpp|  # include <QTimer>|refused"
    "game/main.cpp|#include <QApplication>|refused"
    "game/TimeLine.cpp|#include <QTimeLine>|refused"
    "movers/Pool.cpp|#include <QThreadPool>|refused"
    "movers/Watcher.cpp|#include <QFutureWatcher>|refused"
    "movers/App.cpp|#include <QCoreApplication>|refused"
    "random/Text.cpp|#include <QString>|refused"
    "toolkit/Loop.cpp|#include <QEventLoop>|passes"
    "toolkit/Widget.cpp|#include <QWidget>|passes"
    "picgen/Draw.cpp|#include <QPainter>|passes"
    "lot/Widget.cpp|#include <QWidget>|refused"
    "lot/Std.cpp|#include <vector>|passes"
    "game/Access.cpp|#include \"toolkit/WidgetAccess.h\"|refused"
    "game/AccessIndented.cpp|  #  include \"toolkit/Modality.h\"|refused"
    "lot/Up.cpp|#include \"scores/UPunkte.h\"|refused"
    "game/Down.cpp|#include \"scores/UPunkte.h\"|passes"
)
for case in "${cases[@]}"; do
    IFS='|' read -r file line verdict <<<"$case"
    tree="$tmp/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    # The project headers the cases include, empty: only the includes of the case's file are judged.
    for header in scores/UPunkte.h toolkit/WidgetAccess.h toolkit/Modality.h; do
        mkdir -p "$tree/$(dirname "$header")"
        : >"$tree/$header"
    done
    printf '%s\n' "$line" >"$tree/$file"
    if bash "$check" "$tree" >"$tmp/out" 2>&1; then got=passes; else got=refused; fi
    if [ "$got" != "$verdict" ]; then
        echo "FAIL: $file with '$line' $got, expected: $verdict" >&2
        cat "$tmp/out" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "layer check: ${#cases[@]} cases as expected"
