#!/usr/bin/env bash
# Fails when a production source includes a header of a layer it may not use, or a Qt header that its layer
# may not see. Every library exports the repository root as its include folder, so the compiler and the
# linker let such an include pass: this reads them, however they are written (indented, spaced after the #).
# Qt is the toolkit's business: above it, a layer may include only the few Qt Core headers of plain values
# listed here; picgen, which draws the pictures at build time, may include any.
# tools/check-layers.sh <source dir>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail
if [ $# -ne 1 ]; then
    echo "usage: $0 <source dir>" >&2
    exit 2
fi
cd "$1"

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
# The toolkit's own headers, which hand out Qt widgets: for the toolkit itself and the tests alone.
toolkit_own='^toolkit/(WidgetAccess|Modality)\.h$'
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

if [ "$faults" -gt 0 ]; then
    echo "layers: $faults include(s) point the wrong way" >&2
    exit 1
fi
echo "layers: all $arrows project includes point down; above the toolkit no Qt header but $plain_values"
