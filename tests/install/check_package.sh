#!/usr/bin/env bash
# The .deb as a Debian machine takes it: builds it with CPack, then checks lintian's verdict, its control
# data (the Qt 6 widgets libraries, libacl for the launcher's folder check and the font as dependencies), that
# everything lies under /usr with the launcher in /usr/games, the desktop entry and the metainfo as their
# validators see them, and that the packaged launcher starts the packaged game (unpacked into a folder of its
# own, offscreen); then installs and removes it with dpkg in a root of its own.
# check_package.sh <build dir>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The games started here keep Qt's runtime folder in ours too.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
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
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libacl1 fonts-liberation; do
    [[ ", $depends," =~ ,\ $needed[\ ,] ]] || fail "Depends lacks $needed"
done

# Lintian's verdict, every line shown: no error and no warning. The one warning left out asks an initial
# upload to close the bug that announced it to Debian (an ITP), which only Debian's own upload can name.
# Its own temporary files go to our folder: it leaves a cache file behind.
lintian_status=0
TMPDIR="$tmp" lintian --fail-on error,warning --display-info --suppress-tags initial-upload-closes-no-bugs "$deb" \
    >"$tmp/lintian.log" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$tmp/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian finds errors or warnings (status $lintian_status)"

contents=$(dpkg-deb --fsys-tarfile "$deb" | tar -t)
outside=$(grep -v '^\./usr/' <<<"$contents" | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
# The paths are the test's own copy, an oracle for the install, which names no picture.
for path in ./usr/games/spiel ./usr/libexec/spiel/Spiel ./usr/libexec/spiel/check-folder \
    "./usr/share/spiel/pictures/Autos und Figuren/L_audi.bmp" \
    ./usr/share/spiel/pictures/GameOver.bmp ./usr/share/man/man6/spiel.6.gz ./usr/share/doc/spiel/changelog.Debian.gz; do
    grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
! grep -q '^\./usr/bin/.' <<<"$contents" || fail "the package has commands in /usr/bin beside /usr/games"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
# The licence, stated where Debian looks for it.
grep -qx 'License: GPL-3.0-or-later' "$root/usr/share/doc/spiel/copyright" ||
    fail "the package's copyright file does not give GPL-3.0-or-later"
# The Debian changelog names this very version, and the maintainer of the control data.
version=$(field Version)
zcat "$root/usr/share/doc/spiel/changelog.Debian.gz" >"$tmp/changelog"
head -n 1 "$tmp/changelog" | grep -qF "spiel ($version) " || fail "changelog.Debian starts: $(head -n 1 "$tmp/changelog")"
grep -qF -- " -- $(field Maintainer)  " "$tmp/changelog" || fail "changelog.Debian is not signed by $(field Maintainer)"

# The desktop entry starts the launcher in /usr/games; it and the metainfo pass their validators.
entries=("$root"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] || fail "expected one desktop entry, found: ${entries[*]}"
entry=${entries[0]}
id=$(basename "$entry" .desktop)
[ "$(grep '^Exec=' "$entry")" = 'Exec="/usr/games/spiel"' ] || fail "the packaged entry has $(grep '^Exec=' "$entry")"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects the entry: $report"
[ -z "$report" ] || fail "desktop-file-validate warns: $report"
appstreamcli validate --no-net --strict --pedantic "$root/usr/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli rejects the packaged metainfo"
appstreamcli validate-tree --no-net --strict "$root" || fail "appstreamcli validate-tree rejects the package's tree"
# No placeholder address left for a packager to fill in.
! grep -rlE 'example\.(org|com|net)' "$root/usr/share" "$tmp/changelog" <(dpkg-deb --info "$deb") ||
    fail "a placeholder address is left"

# play_briefly <tree> <home> <what>: the launcher of the tree starts its game for a player of that home; the game
# runs until it is ended, and the player's folder leads to the tree's pictures.
play_briefly() {
    local tree=$1 home=$2 what=$3 status=0
    mkdir -p "$home"
    env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen timeout 3 "$tree/usr/games/spiel" >"$tmp/game.log" 2>&1 ||
        status=$?
    [ "$status" -eq 124 ] || { cat "$tmp/game.log" >&2; fail "$what ended with status $status"; }
    [ "$home/.local/share/spiel/GameOver.bmp" -ef "$tree/usr/share/spiel/pictures/GameOver.bmp" ] ||
        fail "$what did not lead the player's folder to its pictures"
}

# The packaged launcher, moved with its tree, starts the packaged game.
play_briefly "$root" "$tmp/home" "the packaged launcher"
# The package installed and removed by dpkg, in a root of its own with an empty package database (so the
# libraries it depends on are not there: --force-depends). dpkg -r leaves nothing of the game's in that
# root; the player's folder, in a home outside it, keeps the table as it was. The launcher's links there
# then lead nowhere (a package does not touch the players' home folders) until a launcher starts again,
# which makes them anew.
dpkg_root="$tmp/dpkg root"
mkdir -p "$dpkg_root/var/lib/dpkg/updates" "$dpkg_root/var/lib/dpkg/info"
: >"$dpkg_root/var/lib/dpkg/status"
# dpkg looks for ldconfig and start-stop-daemon on the PATH before it installs anything, and a user's PATH has no
# sbin folders: it gets root's for the call.
in_dpkg_root() {
    PATH="$PATH:/usr/local/sbin:/usr/sbin:/sbin" dpkg --root="$dpkg_root" --log="$tmp/dpkg.log" --force-not-root "$@" \
        >"$tmp/dpkg.out" 2>&1 ||
        { cat "$tmp/dpkg.out" >&2; fail "dpkg $*"; }
}
in_dpkg_root --force-depends -i "$deb"
home="$tmp/home dpkg"
folder="$home/.local/share/spiel"
play_briefly "$dpkg_root" "$home" "the launcher dpkg installed"
printf 'eigene Highscores' >"$folder/highscores.dat"
touch -d '2020-01-01 12:00' "$folder/highscores.dat"
stamp=$(stat -c '%i %s %Y' "$folder/highscores.dat")
in_dpkg_root -r spiel
left=$( (cd "$dpkg_root" && find . ! -path './var/lib/dpkg/*' | sort) )
[ "$left" = "$(printf '%s\n' . ./var ./var/lib ./var/lib/dpkg)" ] || fail "left after dpkg -r: $left"
[ "$(stat -c '%i %s %Y' "$folder/highscores.dat")" = "$stamp" ] || fail "dpkg -r touched the player's highscores"
[ "$(cd "$folder" && ls -A | sort)" = "$(printf '%s\n' "Autos und Figuren" GameOver.bmp highscores.dat)" ] ||
    fail "the player's folder after dpkg -r holds: $(ls -A "$folder")"
# The dangling links made anew by another install's launcher.
play_briefly "$root" "$home" "after dpkg -r the other launcher"
[ "$folder/Autos und Figuren" -ef "$root/usr/share/spiel/pictures/Autos und Figuren" ] ||
    fail "the dangling link \"Autos und Figuren\" was not made anew"
[ "$(stat -c '%i %s %Y' "$folder/highscores.dat")" = "$stamp" ] || fail "the launcher touched the player's highscores"
echo "package: all checks passed"
