#!/usr/bin/env bash
# Fails when a production source includes a header of a layer it may not use, a Qt Gui or Widgets header
# outside the toolkit, the picture generator and the game's main(), or one of Qt Core's event-loop and timer
# classes outside the toolkit. Every library exports the repository
# root as its include folder, so the compiler and the linker let such an include pass: this reads them.
# tools/check-layers.sh <source dir> <QtGui include dir> <QtWidgets include dir>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
if [ $# -ne 3 ]; then
    echo "usage: $0 <source dir> <QtGui include dir> <QtWidgets include dir>" >&2
    exit 2
fi
cd "$1"
qt_gui=$2
qt_widgets=$3
for dir in "$qt_gui" "$qt_widgets"; do
    [ -f "$dir/QtGui" ] || [ -f "$dir/QtWidgets" ] || { echo "not a Qt module's include folder: $dir" >&2; exit 2; }
done

# The folders each layer's files may include from, besides their own. The arrows point down only:
# game -> lot, movers, scores -> toolkit -> facts; random and facts below them all; picgen on facts alone.
declare -A allowed=(
    [facts]=""
    [random]=""
    [toolkit]="facts"
    [lot]="toolkit facts random"
    [movers]="toolkit facts random"
    [scores]="toolkit facts"
    [game]="lot movers scores toolkit facts random"
    [picgen]="facts"
)
# Files that may include Qt Gui or Widgets headers (which draw or make widgets): the toolkit is the only door
# to them, the picture generator draws with QImage and QPainter, and main() starts the application.
gui_allowed='^(toolkit/.*|picgen/.*|game/main\.cpp)$'
# The toolkit's own headers, which hand out Qt widgets: for the toolkit itself and the tests alone.
toolkit_own='^toolkit/(WidgetAccess|Modality)\.h$'
# Qt Core's classes that run, wait in or time the event loop: time and waiting enter the game through the
# toolkit alone (its timer, its boxes, tk::waitFor), so no layer above it runs a loop or reads a clock of Qt's.
core_loop='^(QEventLoop|QEventLoopLocker|QTimer|QBasicTimer|QElapsedTimer|QDeadlineTimer|QTimerEvent|QCoreApplication|QAbstractEventDispatcher|QSocketNotifier|QThread)$'

faults=0
arrows=0
while read -r file; do
    layer=${file%%/*}
    # Each project include "folder/Name.h" (or "Name.h" beside the file) is an arrow to that folder.
    while read -r target; do
        [ -n "$target" ] || continue
        arrows=$((arrows + 1))
        [[ $target == */* ]] && to=${target%%/*} || to=$layer
        if [ "$layer" != toolkit ] && [[ $target =~ $toolkit_own ]]; then
            echo "$file: includes \"$target\": the toolkit's own, for the toolkit and the tests" >&2
            faults=$((faults + 1))
        elif [ "$to" != "$layer" ] && [[ " ${allowed[$layer]} " != *" $to "* ]]; then
            echo "$file: includes \"$target\": $layer may include only ${allowed[$layer]:-nothing} besides itself" >&2
            faults=$((faults + 1))
        fi
    done < <({ grep -o '^#include "[^"]*"' "$file" || true; } | sed 's/^#include "\(.*\)"$/\1/')
    if [ "$layer" != toolkit ]; then
        while read -r header; do
            [[ $header =~ $core_loop ]] || continue
            echo "$file: includes <$header>, Qt's event loop or clock: only the toolkit runs and times the loop" >&2
            faults=$((faults + 1))
        done < <({ grep -o '^#include <[^>]*>' "$file" || true; } | sed 's/^#include <\(.*\)>$/\1/; s/^QtCore\///')
    fi
    # A Qt Gui or Widgets header: the module header itself, QtGui/... or QtWidgets/..., or a class header
    # that one of the two modules installs (<QImage>, <QWidget>, <QPushButton>, <QPainter>...).
    [[ $file =~ $gui_allowed ]] && continue
    while read -r header; do
        [ -n "$header" ] || continue
        case $header in
        QtGui | QtWidgets | QtGui/* | QtWidgets/*) ;;
        */*) continue ;;
        *) [ -f "$qt_gui/$header" ] || [ -f "$qt_widgets/$header" ] || continue ;;
        esac
        echo "$file: includes <$header>, a Qt Gui or Widgets header: only the toolkit draws and makes widgets" >&2
        faults=$((faults + 1))
    done < <({ grep -o '^#include <[^>]*>' "$file" || true; } | sed 's/^#include <\(.*\)>$/\1/')
done < <(for layer in "${!allowed[@]}"; do [ ! -d "$layer" ] || find "$layer" -name '*.cpp' -o -name '*.h'; done | sort)

if [ "$faults" -gt 0 ]; then
    echo "layers: $faults include(s) point the wrong way" >&2
    exit 1
fi
echo "layers: all $arrows project includes point down; Qt Gui and Widgets only in toolkit/, picgen/, game/main.cpp; Qt's event loop and timers only in toolkit/"
