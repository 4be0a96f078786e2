#!/usr/bin/env bash
# Fails when a production source includes a header of a layer it may not use, or a Qt header that its layer
# may not see. Every library exports the repository root as its include folder, so the compiler and the
# linker let such an include pass: this reads them, however they are written (indented, spaced after the #).
# Qt is the toolkit's business: above it, a layer may include only the few Qt Core headers of plain values
# listed here; picgen, which draws the pictures at build time, may include any. Given a compiler and Qt's
# include folders, it also compiles the toolkit's headers that the layers above may include and fails when
# they bring in a class of Qt's event loop, timers, threads, windows or widgets, which a layer above could
# then use without an include of its own.
# tools/check-layers.sh <source dir> [<C++ compiler> <Qt include folder>...]
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
if [ $# -lt 1 ] || [ $# -eq 2 ]; then
    echo "usage: $0 <source dir> [<C++ compiler> <Qt include folder>...]" >&2
    exit 2
fi
cd "$1"
compiler=${2:-}
qt_includes=("${@:3}")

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
# The Qt headers each layer may include: every one in the toolkit and picgen; above the toolkit the Qt Core
# values the layers use (texts, bytes, lists, a path, a scope guard), and no event loop, timer, thread,
# widget or drawing; nothing in facts and random, which need no Qt.
plain_values="QByteArray QByteArrayView QDir QList QScopeGuard QString QStringView"
declare -A qt_allowed=(
    [facts]=""
    [random]=""
    [toolkit]="*"
    [lot]=$plain_values
    [movers]=$plain_values
    [scores]=$plain_values
    [game]=$plain_values
    [picgen]="*"
)
# The toolkit's own headers, which hand out Qt widgets or hold Qt's timers and windows: for the toolkit itself
# and the tests alone.
toolkit_own='^toolkit/(WidgetAccess|Modality|FrameClock|X11WindowManager)\.h$'
# A Qt header as an include can name it: a class header (<QTimer>), a module or a module's file (<QtCore>,
# <QtCore/qtimer.h>, <QtWidgets/QWidget>) or a lower-case file of a module folder on the include path
# (<qtimer.h>).
qt_header='^(Q[A-Za-z0-9_]*|Qt[A-Za-z0-9]*/.*|q[a-z0-9_]+\.h)$'

faults=0
arrows=0
refuse() {
    echo "$1" >&2
    faults=$((faults + 1))
}
while read -r file; do
    layer=${file%%/*}
    # Every include directive, as the preprocessor reads it: "kind name", kind < or ".
    while read -r kind name; do
        if [ "$kind" = '"' ]; then
            # A project include "folder/Name.h", or "Name.h" beside the file: an arrow to that folder. A name
            # that is no file of the tree (a Qt header in quotes, say) is no arrow the table allows.
            arrows=$((arrows + 1))
            if [[ $name == */* ]] && [ -f "$name" ]; then
                to=${name%%/*}
            elif [[ $name != */* ]] && [ -f "$(dirname "$file")/$name" ]; then
                to=$layer
            else
                refuse "$file: includes \"$name\", which is no file of the tree"
                continue
            fi
            if [ "$layer" != toolkit ] && [[ $name =~ $toolkit_own ]]; then
                refuse "$file: includes \"$name\": the toolkit's own, for the toolkit and the tests"
            elif [ "$to" != "$layer" ] && [[ " ${allowed[$layer]} " != *" $to "* ]]; then
                refuse "$file: includes \"$name\": $layer may include only ${allowed[$layer]:-nothing} besides itself"
            fi
        elif [[ $name =~ $qt_header ]] && [ "${qt_allowed[$layer]}" != "*" ] &&
            [[ " ${qt_allowed[$layer]} " != *" $name "* ]]; then
            refuse "$file: includes <$name>: above the toolkit only ${qt_allowed[$layer]:-no Qt header} (Qt is the toolkit's)"
        fi
    done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]*)[>"].*/\1 \2/p' "$file")
done < <(for layer in "${!allowed[@]}"; do [ ! -d "$layer" ] || find "$layer" -name '*.cpp' -o -name '*.h'; done | sort)

# The toolkit's headers for the layers above, compiled together: none of them may make one of these classes
# complete. The same with <QTimer> included first must fail, or the check could not fail at all.
hidden="QTimer QBasicTimer QTimerEvent QElapsedTimer QDeadlineTimer QTimeLine QEventLoop QEventLoopLocker
    QAbstractEventDispatcher QCoreApplication QGuiApplication QApplication QSocketNotifier QThread QThreadPool
    QFutureWatcher QWindow QWidget"
compiled=""
if [ -n "$compiler" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    {
        for header in toolkit/*.h; do
            [[ $header =~ $toolkit_own ]] || echo "#include \"$header\""
        done
        echo 'template <class T> constexpr bool complete = requires { sizeof(T); };'
        for class in $hidden; do
            echo "class $class;"
            echo "static_assert(!complete<$class>, \"a toolkit header brings in $class\");"
        done
    } >"$work/public.cpp"
    { echo '#include <QTimer>'; cat "$work/public.cpp"; } >"$work/control.cpp"
    flags=(-std=c++20 -fsyntax-only -I.)
    for folder in "${qt_includes[@]}"; do flags+=(-isystem "$folder"); done
    if "$compiler" "${flags[@]}" "$work/control.cpp" >/dev/null 2>&1; then
        echo "layers: the header check compiles with <QTimer> included: it cannot fail" >&2
        exit 2
    fi
    if ! "$compiler" "${flags[@]}" "$work/public.cpp" 2>"$work/errors"; then
        grep -o 'a toolkit header brings in [A-Za-z]*' "$work/errors" | sort -u | sed 's/^/layers: /' >&2 ||
            cat "$work/errors" >&2
        faults=$((faults + 1))
    fi
    compiled="; the toolkit's headers for them bring in none of Qt's event loop, timers, threads, windows or widgets"
fi

if [ "$faults" -gt 0 ]; then
    echo "layers: $faults fault(s): an include that points the wrong way, or a toolkit header that brings in too much" >&2
    exit 1
fi
echo "layers: all $arrows project includes point down; above the toolkit no Qt header but $plain_values$compiled"
