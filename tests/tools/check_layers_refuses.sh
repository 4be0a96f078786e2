#!/usr/bin/env bash
# The layer check against small trees of its own: each case one source file that includes one header, and
# whether the check must let it pass; a header of the toolkit's is compiled as the layers above would include
# it. A check that lets everything pass fails here.
# check_layers_refuses.sh <check-layers.sh> <C++ compiler> <Qt include folder>...
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
check=$1
compile=("${@:2}")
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
    "game/Clock.cpp|#include \"toolkit/FrameClock.h\"|refused"
    "toolkit/Leaky.h|#include <QTimer>|refused"
    "toolkit/Widgety.h|  #include <QtWidgets/QWidget>|refused"
    "toolkit/Plain.h|#include <QString>|passes"
    "toolkit/FrameClock.h|#include <QTimer>|passes"
)
for case in "${cases[@]}"; do
    IFS='|' read -r file line verdict <<<"$case"
    tree="$tmp/tree"
    rm -rf "$tree"
    mkdir -p "$tree/$(dirname "$file")"
    # The project headers the cases include, empty: only the includes of the case's file are judged.
    for header in scores/UPunkte.h toolkit/WidgetAccess.h toolkit/Modality.h toolkit/FrameClock.h; do
        mkdir -p "$tree/$(dirname "$header")"
        : >"$tree/$header"
    done
    printf '%s\n' "$line" >"$tree/$file"
    # Only a case of a toolkit header is compiled: the compiler is slow beside the rest of the check.
    args=()
    [[ $file != toolkit/*.h ]] || args=("${compile[@]}")
    if bash "$check" "$tree" "${args[@]}" >"$tmp/out" 2>&1; then got=passes; else got=refused; fi
    if [ "$got" != "$verdict" ]; then
        echo "FAIL: $file with '$line' $got, expected: $verdict" >&2
        cat "$tmp/out" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "layer check: ${#cases[@]} cases as expected"
