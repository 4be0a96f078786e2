#!/usr/bin/env bash
# The .deb as a Debian machine takes it: builds it with CPack, then checks its control data (the Qt 6
# widgets libraries and the font as dependencies) and that everything lies under /usr.
# check_package.sh <build dir>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
debs=("$tmp"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = spiel ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    [[ ", $depends," =~ ,\ $needed[\ ,] ]] || fail "Depends lacks $needed"
done

contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for path in ./usr/bin/spiel ./usr/libexec/spiel/Spiel "./usr/share/spiel/pictures/Autos und Figuren/L_audi.bmp" \
    ./usr/share/spiel/pictures/GameOver.bmp ./usr/share/man/man6/spiel.6.gz; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
# The licence, stated where Debian looks for it.
grep -qx 'License: GPL-3.0-or-later' <(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/spiel/copyright) \
    || fail "the package's copyright file does not give GPL-3.0-or-later"
# The desktop entry in the package starts the launcher under /usr.
entry=$(grep -x '\./usr/share/applications/.*\.desktop' <<<"$contents") || fail "no desktop entry"
exec_line=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "$entry" | grep '^Exec=')
[ "$exec_line" = 'Exec="/usr/bin/spiel"' ] || fail "the packaged entry has $exec_line"
echo "package: all checks passed"
