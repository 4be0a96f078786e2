#!/usr/bin/env bash
# The installed game as a player gets it: installs into a temporary prefix (with a space in its path),
# checks the tree as the desktop and a software centre read it, starts the installed launcher offscreen
# with a home of its own and ends it by a signal, then uninstalls.
# check_install.sh <build dir> <the build's picture files>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

build=$1
built_pictures=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The games started here keep Qt's runtime folder in ours too.
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

prefix="$tmp/pre fix"
cmake --install "$build" --prefix "$prefix" >/dev/null

# Only the launcher on PATH; the game itself lives apart.
[ "$(ls "$prefix/bin")" = spiel ] || fail "bin/ holds more than the launcher: $(ls "$prefix/bin")"
head -n 1 "$prefix/bin/spiel" | grep -qx '#!/bin/sh' || fail "bin/spiel is not the launcher script"
[ -x "$prefix/libexec/spiel/Spiel" ] || fail "no game executable in libexec/spiel/"
[ -x "$prefix/libexec/spiel/check-folder" ] || fail "no folder check beside the game in libexec/spiel/"

# One application id: the desktop entry's name, its icon, the metainfo's id and what it launches.
entries=("$prefix"/share/applications/*.desktop)
[ ${#entries[@]} -eq 1 ] || fail "expected one desktop entry, found: ${entries[*]}"
entry=${entries[0]}
id=$(basename "$entry" .desktop)
echo "application id: $id"
[[ $id =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9]*){2,}$ ]] || fail "the id is not a lowercase reverse-DNS name: $id"
report=$(desktop-file-validate "$entry") || fail "desktop-file-validate rejects $entry: $report"
[ -z "$report" ] || fail "desktop-file-validate warns: $report"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Icon)" = "$id" ] || fail "Icon=$(key Icon), expected $id"
[ "$(key Exec)" = "\"$prefix/bin/spiel\"" ] || fail "Exec=$(key Exec) does not start the installed launcher"
[ "$(key Categories)" = "Game;ArcadeGame;" ] || fail "Categories=$(key Categories)"
[ -n "$(key Comment)" ] || fail "no Comment"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo at $metainfo"
appstreamcli validate --no-net --strict --pedantic "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo launches another entry"
grep -Eq '<image[^>]*>https://[^<]+</image>' "$metainfo" || fail "no screenshot by an https address"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the metainfo gives another licence"
# The tree as a software centre sees it below /usr: the metainfo finds its desktop entry.
mkdir "$tmp/root"
ln -s "$prefix" "$tmp/root/usr"
appstreamcli validate-tree --no-net --strict "$tmp/root" || fail "appstreamcli validate-tree rejects the tree"

# The icon at four sizes, PNG files of exactly that many pixels (width and height from the IHDR chunk).
for size in 32 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no icon at $icon"
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is not a PNG file"
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$icon is $width by $height, expected $size"
done

# use_prefix <path>: the installed tree in use, where it is now.
use_prefix() {
    prefix=$1
    launcher="$prefix/bin/spiel"
    game="$prefix/libexec/spiel/Spiel"
    pictures="$prefix/share/spiel/pictures"
}
use_prefix "$prefix"

# The pictures: exactly the build's files, byte for byte.
diff -r "$built_pictures" "$pictures" || fail "the installed pictures differ from the build's"

# wait_game <pid>: waits until the launcher <pid> has become the game and the game catches SIGTERM (15: bit 14
# of SigCgt); false when it ended before. game_folder is then the folder the game runs in.
wait_game() {
    local pid=$1 exe mask
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 1
        exe=$(readlink "/proc/$pid/exe" || true)
        mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null || true)
        [ "$exe" = "$(readlink -f "$game")" ] && [ -n "$mask" ] && (((0x$mask >> 14) & 1)) && break
        sleep 0.1
    done
    game_folder=$(readlink "/proc/$pid/cwd" || true)
}

# start_game <signal> <HOME> [XDG_DATA_HOME]: starts the installed launcher as the desktop would, lets the
# game run, ends it by the signal and expects exit code 0. Without the third argument XDG_DATA_HOME is unset.
start_game() {
    local signal=$1 home=$2 log="$tmp/game.log" pid
    mkdir -p "$home"
    if [ $# -ge 3 ]; then
        env HOME="$home" XDG_DATA_HOME="$3" QT_QPA_PLATFORM=offscreen "$launcher" >"$log" 2>&1 &
    else
        env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$launcher" >"$log" 2>&1 &
    fi
    pid=$!
    wait_game "$pid" || true
    sleep 1 # a moment of play: the game must still be running then
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; cat "$log" >&2; fail "the game ended before the signal"; }
    kill "-$signal" "$pid"
    local status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { cat "$log" >&2; fail "SIG$signal ended the game with exit code $status"; }
}

# expect_folder <folder>: the player's folder exists, with links to the installed pictures. The pictures'
# names here and below are the test's own copy, an oracle for the install and the launcher, which name none.
expect_folder() {
    local folder=$1
    [ -d "$folder" ] || fail "no player folder at $folder"
    for name in GameOver.bmp "Autos und Figuren"; do
        [ -L "$folder/$name" ] || fail "$folder/$name is not a link"
        [ "$folder/$name" -ef "$pictures/$name" ] || fail "$folder/$name does not lead to $pictures/$name"
    done
    cmp -s "$folder/Autos und Figuren/L_audi.bmp" "$pictures/Autos und Figuren/L_audi.bmp" ||
        fail "a car picture is not reachable in $folder"
}

# Where the player's folder goes: XDG_DATA_HOME unset, empty, or a path with a space. The launcher
# makes it private.
start_game TERM "$tmp/home one"
start_game INT "$tmp/home two" ""
start_game TERM "$tmp/home three" "$tmp/daten von drei"
for folder in "$tmp/home one/.local/share/spiel" "$tmp/home two/.local/share/spiel" "$tmp/daten von drei/spiel"; do
    expect_folder "$folder"
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not private: $(stat -c %a "$folder")"
done
[ ! -e "$tmp/home three/.local/share/spiel" ] || fail "XDG_DATA_HOME was set, yet the folder went to HOME"

# The launcher links what the installed picture folder holds, not a list of its own: an entry added there gets
# its link too.
printf 'neues Bild' >"$pictures/Zusatz.bmp"
start_game TERM "$tmp/home fünf"
[ "$tmp/home fünf/.local/share/spiel/Zusatz.bmp" -ef "$pictures/Zusatz.bmp" ] ||
    fail "the launcher did not link an entry added to the installed pictures"
rm "$pictures/Zusatz.bmp" "$tmp/home fünf/.local/share/spiel/Zusatz.bmp"

# The player's own highscores stay as they are, also when the installed tree is moved: the links are then
# pointed at the new place.
folder="$tmp/home one/.local/share/spiel"
printf 'eigene Highscores' >"$folder/highscores.dat"
touch -d '2020-01-01 12:00' "$folder/highscores.dat"
table_stamp=$(stat -c '%s %Y' "$folder/highscores.dat")
mv "$prefix" "$tmp/moved"
use_prefix "$tmp/moved"
start_game TERM "$tmp/home one"
expect_folder "$folder"
[ "$(stat -c '%s %Y' "$folder/highscores.dat")" = "$table_stamp" ] || fail "the launcher touched highscores.dat"
[ "$(cat "$folder/highscores.dat")" = 'eigene Highscores' ] || fail "highscores.dat changed"
mv "$prefix" "$tmp/pre fix"
use_prefix "$tmp/pre fix"

# fingerprint <folder>: what the folder holds, each entry's kind, inode, link text, size and time, and the
# files' bytes: it differs when anything in it was made, removed, replaced or written.
fingerprint() {
    (cd "$1" && find . -printf '%y %i %l %s %T@ %p\n' | sort && find . -type f -exec cat {} +)
}

# refused <what> <text> <remedy> <env arguments...>: the launcher, started with that environment, stops with
# exit status 1 and one line naming <text> and ending with what to change: "Abhilfe: <remedy>" (or "Abhilfe als
# root: <remedy>"), without starting the game (which timeout would end with 124). remedy is then the command
# or step that the line gives.
refused() {
    local what=$1 text=$2 expected=$3 status=0 line
    shift 3
    (cd "$tmp" && env -u XDG_DATA_HOME "$@" QT_QPA_PLATFORM=offscreen timeout 10 "$launcher") >"$tmp/out" 2>&1 ||
        status=$?
    [ "$status" -eq 1 ] || fail "with $what the launcher returned $status: $(cat "$tmp/out")"
    [ "$(wc -l <"$tmp/out")" -eq 1 ] || fail "with $what the launcher said more than one line: $(cat "$tmp/out")"
    line=$(cat "$tmp/out")
    [[ $line == *"$text"* ]] || fail "with $what the message does not name $text: $line"
    [[ $line == *"Abhilfe: $expected" || $line == *"Abhilfe als root: $expected" ]] ||
        fail "with $what the message does not end with the remedy $expected: $line"
    remedy=${line#*Abhilfe}
    remedy=${remedy#*: }
}

# shell_quoted <word>: the word in single quotes, each ' as '\'', as the launcher's commands give a path.
shell_quoted() {
    local q="'\\''"
    printf "'%s'" "${1//\'/"$q"}"
}

# starts <what> <env arguments...>: the launcher, started with that environment, becomes the game, which is
# then ended; game_folder is the folder it ran in.
starts() {
    local what=$1 pid
    shift
    env -C "$tmp" -u XDG_DATA_HOME "$@" QT_QPA_PLATFORM=offscreen "$launcher" >"$tmp/out" 2>&1 &
    pid=$!
    wait_game "$pid" || { wait "$pid" || true; fail "with $what the game did not start: $(cat "$tmp/out")"; }
    kill -TERM "$pid"
    wait "$pid" || true
}

# mended <what> <env arguments...>: the command of the last refusal, run by the shell as it stands, makes the
# launcher start the game.
mended() {
    local what=$1
    shift
    sh -c "$remedy" || fail "with $what the remedy failed: $remedy"
    starts "$what, mended with $remedy" "$@"
}

# Something of the player's in the place of a picture link: a file, a folder, a link to a file of theirs,
# a dangling link of theirs (only a link to a picture of the game's, …/spiel/pictures/<name>, is the
# launcher's). The launcher says so, stops, and changes nothing in the folder, also not the other link.
for case in "GameOver.bmp file" "Autos und Figuren folder" "GameOver.bmp link" "Autos und Figuren dangling"; do
    read -r name kind <<<"${case/Autos und Figuren/Autos_und_Figuren}"
    name=${name//_/ }
    home="$tmp/home in the way"
    rm -rf "$home"
    mkdir -p "$home/.local/share/spiel" "$home/bilder"
    in_the_way="$home/.local/share/spiel/$name"
    case $kind in
    file) printf 'mein Bild' >"$in_the_way" ;;
    folder) mkdir "$in_the_way" && printf 'mein Auto' >"$in_the_way/mein.bmp" ;;
    link) printf 'mein Bild' >"$home/bilder/mein.bmp" && ln -s "$home/bilder/mein.bmp" "$in_the_way" ;;
    dangling) ln -s "$home/bilder/weg/$name" "$in_the_way" ;;
    esac
    printf 'eigene Highscores' >"$home/.local/share/spiel/highscores.dat"
    before=$(fingerprint "$home")
    refused "$name in the way ($kind)" "„$in_the_way“" "verschieben oder umbenennen, dann das Spiel wieder starten." \
        HOME="$home"
    [ "$(fingerprint "$home")" = "$before" ] || fail "with $name in the way ($kind) the launcher changed the folder"
done

# A HOME that is empty or relative is no place for the player's folder (when XDG_DATA_HOME does not give one).
home_remedy="HOME oder XDG_DATA_HOME auf einen absoluten Pfad setzen."
refused "an empty HOME" "HOME" "$home_remedy" HOME=
refused "a relative HOME" "HOME" "$home_remedy" HOME=relativ/heim
[ ! -e "$tmp/relativ" ] || fail "the launcher made a folder under a relative HOME"

# The data folder must be a folder of its own, not a link or a file, and nothing is put where a link leads.
mkdir -p "$tmp/xdg link" "$tmp/echter Ordner" "$tmp/xdg datei"
ln -s "$tmp/echter Ordner" "$tmp/xdg link/spiel"
refused "a link as the data folder" "„$tmp/xdg link/spiel“ ist eine Verknüpfung" \
    "die Verknüpfung an einen anderen Ort verschieben." HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg link"
[ -z "$(ls -A "$tmp/echter Ordner")" ] || fail "the launcher put files into the folder a link led to"
printf 'meins' >"$tmp/xdg datei/spiel"
refused "a file as the data folder" "„$tmp/xdg datei/spiel“ ist kein Ordner" "es an einen anderen Ort verschieben." \
    HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg datei"
refused "a file in the way of the data folder" "„$tmp/xdg datei/spiel“ ist kein Ordner" \
    "es an einen anderen Ort verschieben oder XDG_DATA_HOME auf einen Ordner von dir setzen." \
    HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg datei/spiel"

# The data folder and the one above it must be the player's own: no one but the player and root may write in
# them, by the mode bits or by an ACL entry, and the data folder is the player's, the one above the player's or
# root's; all may write above with the sticky bit, which keeps them from renaming what is not theirs. (The
# folders' group, whose verdict depends on the accounts, has its own cases below.) Each
# refused case ends with the command that makes the folder the player's own; run as the line gives it, the
# game then starts. The folders' names hold a space and a quote, for the shell to read back.
# Each case: what; the modes of the data folder and of the one above it, each with its owner after ":" and ACL
# entries after "+" where given (PLAYER: the player's uid); which folder the line names: data, parent, or none
# when the game starts; the remedy the line ends with, before the folder's path.
folder_cases=(
    "others may write in the folder|707|755|data|chmod o-w"
    "all may write in the folder, sticky|1707|755|data|chmod o-w"
    "others may write in the folder above|700|707|parent|chmod o-w"
    "all may write in the folder above, sticky|700|1777|none|"
    "its group may write in the folder above, sticky|700|1770|none|"
)
if ! command -v setfacl >/dev/null; then
    fail "setfacl is missing (Debian's package acl)"
elif mkdir "$tmp/acl" && ! setfacl -m u:65534:rwx "$tmp/acl" 2>/dev/null; then
    echo "ACL entries: not tried (the file system of $tmp takes no ACLs)"
else
    folder_cases+=(
        "another account by an ACL entry on the folder|700+u:65534:rwx|755|data|setfacl -x u:65534"
        "another group by an ACL entry on the folder above|700|755+g:65534:rwx|parent|setfacl -x g:65534"
        "all and another account by an ACL entry|707+u:65534:rwx|755|data|chmod go-w"
        "another account by an ACL entry that the mask caps|700+u:65534:rwx,m::r-x|755|none|"
        "the player by an ACL entry|700+u:PLAYER:rwx|755|none|"
    )
fi
if [ "$(id -u)" -eq 0 ]; then
    folder_cases+=(
        "another user's folder|700:65534|755|data|chown 'root'"
        "another user's folder above|700|755:65534|parent|chown 'root'"
    )
else
    echo "another user's folders: not tried (needs root to make them)"
fi
# set_folder <folder> <mode[:owner][+acl]>
set_folder() {
    local wanted=$2 acl=""
    [[ $wanted != *+* ]] || { acl=${wanted#*+} && wanted=${wanted%%+*}; }
    chmod "${wanted%%:*}" "$1"
    [[ $wanted != *:* ]] || chown "${wanted#*:}" "$1"
    [ -z "$acl" ] || setfacl -m "${acl//PLAYER/$(id -u)}" "$1"
}
number=0
for case in "${folder_cases[@]}"; do
    IFS='|' read -r what data_mode parent_mode named expected <<<"$case"
    number=$((number + 1))
    parent="$tmp/Omas 'Ordner' $number"
    mkdir -p "$parent/spiel"
    set_folder "$parent/spiel" "$data_mode"
    set_folder "$parent" "$parent_mode"
    case $named in
    none)
        starts "$what" HOME="$tmp/home" XDG_DATA_HOME="$parent"
        expect_folder "$parent/spiel"
        continue
        ;;
    data) shown="$parent/spiel" ;;
    parent) shown=$parent ;;
    esac
    refused "$what" "„$shown“" "$expected $(shell_quoted "$shown")" HOME="$tmp/home" XDG_DATA_HOME="$parent"
    [ -z "$(ls -A "$parent/spiel")" ] || fail "with $what the launcher put files into the data folder"
    mended "$what" HOME="$tmp/home" XDG_DATA_HOME="$parent"
    expect_folder "$parent/spiel"
done

# The folders' group: the data folder or the one above it that its group may write in is the player's own
# only when no other account has that group: not as its primary group (passwd), not as a member of a group
# entry of that number (group; one number may have several names), not in gshadow as a member or an
# administrator (who may add members), and no group password lets others in (newgrp, sg); root counts as the
# player's own. Where not every account can be known (nsswitch.conf names a directory service, or the player
# may not read gshadow), such a folder is refused too. Each refusal ends with the chmod that makes the folder
# the player's, and the game starts after it. Tried as a player of its own (uid and gid 4711) with account
# files of the test's, bound over the machine's in a mount namespace that only the launcher sees.
player_id=4711
player_home="$tmp/spieler"
# as_player <account files' folder> <command…>: runs the command so.
cat >"$tmp/als-spieler" <<'AS_PLAYER'
#!/bin/sh
accounts=$1
shift
exec unshare --mount sh -c 'for file in passwd group gshadow nsswitch.conf; do mount --bind "$0/$file" "/etc/$file" || exit 1; done
exec setpriv --reuid=4711 --regid=4711 --clear-groups "$@"' "$accounts" "$@"
AS_PLAYER
chmod +x "$tmp/als-spieler"
if [ "$(id -u)" -ne 0 ]; then
    echo "the folders' group: not tried (needs root for a mount namespace and a second user)"
elif ! unshare --mount true 2>/dev/null; then
    echo "the folders' group: not tried (no mount namespace here)"
elif [ ! -f /etc/gshadow ]; then
    echo "the folders' group: not tried (no /etc/gshadow here to bind the test's over)"
elif ! chmod 711 "$tmp" || ! setpriv --reuid=$player_id --regid=$player_id --clear-groups test -x "$game"; then
    echo "the folders' group: not tried (the installed game is out of another user's reach here)"
else
    mkdir -m 700 "$player_home" "$player_home/laufzeit"
    chown -R $player_id:$player_id "$player_home"
    # Each case: what it is; the folder its group may write in (parent, data, both, none, or all: the data
    # folder of mode 0777, which all may write in as well); the account lines
    # beside root's and the player's in passwd, beside root's in group and in gshadow (space-separated; gshadow
    # "-": one the player may not read); the sources nsswitch.conf gives for passwd and group; the verdict:
    # allowed, refused (another account has the group), unknown (who has it cannot be known) or others (all
    # may write, the group is the player's own).
    group_cases=(
        "the player's private group|both||spieler:x:4711:|spieler:!::|files systemd|allowed"
        "root in the player's group|both||spieler:x:4711:root,spieler|spieler:!:root:root|files|allowed"
        "another account's primary group|parent|fremd:x:4712:4711::/:/bin/sh|spieler:x:4711:||files|refused"
        "another account's primary group|data|fremd:x:4712:4711::/:/bin/sh|spieler:x:4711:||files|refused"
        "another account's primary group|all|fremd:x:4712:4711::/:/bin/sh|spieler:x:4711:||files|refused"
        "the player's private group|all||spieler:x:4711:||files|others"
        "a second group name of the number|parent|fremd:x:4712:4712::/:/bin/sh|spieler:x:4711: freunde:x:4711:fremd||files|refused"
        "a second group name of the number|data|fremd:x:4712:4712::/:/bin/sh|spieler:x:4711: freunde:x:4711:spieler,fremd||files|refused"
        "a member only in gshadow|data|fremd:x:4712:4712::/:/bin/sh|spieler:x:4711:|spieler:!::fremd|files|refused"
        "an administrator only in gshadow|parent|fremd:x:4712:4712::/:/bin/sh|spieler:x:4711:|spieler:!:fremd:|files|refused"
        "a group password in gshadow|data||spieler:x:4711:|spieler:\$6\$salz\$streng.geheim::|files|refused"
        "a gshadow the player may not read|data||spieler:x:4711:|-|files|unknown"
        "accounts from ldap|parent||spieler:x:4711:||files ldap|unknown"
        "accounts from sss|data||spieler:x:4711:||sss files|unknown"
        "accounts from ldap, no group writing|none||spieler:x:4711:|-|files [NOTFOUND=return] ldap|allowed"
    )
    number=0
    for case in "${group_cases[@]}"; do
        IFS='|' read -r what writable passwd_lines group_lines gshadow_lines sources verdict <<<"$case"
        number=$((number + 1))
        accounts="$tmp/konten $number"
        mkdir "$accounts"
        {
            echo "root:x:0:0:root:/root:/bin/sh"
            echo "spieler:x:$player_id:$player_id:Spieler:$player_home:/bin/sh"
            for line in $passwd_lines; do echo "$line"; done
        } >"$accounts/passwd"
        { echo "root:x:0:"; for line in $group_lines; do echo "$line"; done; } >"$accounts/group"
        if [ "$gshadow_lines" = - ]; then
            echo "root:*::" >"$accounts/gshadow"
            chmod 600 "$accounts/gshadow"
        else
            { echo "root:*::"; for line in $gshadow_lines; do echo "$line"; done; } >"$accounts/gshadow"
            chmod 644 "$accounts/gshadow"
        fi
        printf 'passwd: %s\ngroup: %s\n' "$sources" "$sources" >"$accounts/nsswitch.conf"
        parent="$player_home/daten $number"
        mkdir -p "$parent/spiel"
        chown -R $player_id:$player_id "$parent"
        chmod 755 "$parent"
        chmod 700 "$parent/spiel"
        case $writable in parent | both) chmod 775 "$parent" ;; esac
        case $writable in data | both) chmod 770 "$parent/spiel" ;; all) chmod 777 "$parent/spiel" ;; esac
        named="$parent/spiel"
        case $writable in parent | both) named="$parent" ;; esac
        what="$what ($writable)"
        run=(HOME="$player_home" XDG_DATA_HOME="$parent" XDG_RUNTIME_DIR="$player_home/laufzeit"
            "$tmp/als-spieler" "$accounts" env)
        if [ "$verdict" = allowed ]; then
            starts "$what" "${run[@]}"
            [ "$game_folder" -ef "$parent/spiel" ] || fail "with $what the game ran in $game_folder"
            expect_folder "$parent/spiel"
            continue
        fi
        remedy="chmod g-w"
        text="seine Gruppe „spieler“ schreiben, und zu ihr gehört auch"
        [ "$verdict" != unknown ] || text="seine Gruppe „spieler“ schreiben, und wer zu ihr gehört, lässt sich hier nicht"
        if [ "$writable" = all ]; then
            text="dürfen alle schreiben"
            remedy="chmod go-w"
            [ "$verdict" != others ] || remedy="chmod o-w"
        fi
        refused "$what" "„$named“" "$remedy $(shell_quoted "$named")" "${run[@]}"
        grep -qF "$text" "$tmp/out" || fail "with $what the message says: $(cat "$tmp/out")"
        [ -z "$(ls -A "$parent/spiel")" ] || fail "with $what the launcher put files into the data folder"
        mended "$what" "${run[@]}"
    done
    chmod 700 "$tmp"
fi

# A data folder the player may not write in (mode 0500) and without the links yet: one German line with the
# chmod that lets the launcher make them; one that holds them already starts. Root writes anywhere, so as root
# the launcher runs without the capabilities that let it.
player=()
[ "$(id -u)" -ne 0 ] || player=(setpriv --inh-caps=-all --bounding-set=-dac_override,-dac_read_search --)
mkdir -p "$tmp/xdg 500/spiel"
chmod 500 "$tmp/xdg 500/spiel"
refused "a data folder of mode 0500" "„$tmp/xdg 500/spiel“" "chmod u+w $(shell_quoted "$tmp/xdg 500/spiel")" \
    "${player[@]}" env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg 500"
mended "a data folder of mode 0500" "${player[@]}" env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg 500"
chmod 500 "$tmp/xdg 500/spiel"
starts "a data folder of mode 0500 that holds the links" "${player[@]}" env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg 500"
chmod 700 "$tmp/xdg 500/spiel"
# A data folder the player may not enter, and one that cannot be made in a folder the player may not write in.
mkdir -p "$tmp/xdg 600/spiel" "$tmp/xdg 500 leer"
chmod 600 "$tmp/xdg 600/spiel"
refused "a data folder of mode 0600" "„$tmp/xdg 600/spiel“" "chmod u+rwx $(shell_quoted "$tmp/xdg 600/spiel")" \
    "${player[@]}" env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg 600"
mended "a data folder of mode 0600" "${player[@]}" env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg 600"
chmod 500 "$tmp/xdg 500 leer"
refused "a data folder that cannot be made" "„$tmp/xdg 500 leer/spiel“ kann nicht angelegt werden" \
    "den Ordner „$tmp/xdg 500 leer“ für dich beschreibbar machen oder XDG_DATA_HOME auf einen Ordner von dir setzen." \
    "${player[@]}" env HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg 500 leer"
chmod 700 "$tmp/xdg 500 leer"

# An install that lacks a part: the launcher says so and what to do.
mv "$prefix/libexec/spiel/check-folder" "$tmp/check-folder"
refused "the folder check missing" "unvollständig installiert" "das Spiel neu installieren." HOME="$tmp/home"
mv "$tmp/check-folder" "$prefix/libexec/spiel/check-folder"

# The data folder swapped by name for another one while the launcher runs, as someone who may write the
# folder above it could: a stand-in for one of the commands the launcher runs makes the swap at its first
# call. The other folder is another user's (as root) or one that all may write in. The launcher either
# refuses, or the game runs in the player's own folder; it never puts anything into the other one.
for command in readlink ln; do
    base="$tmp/tausch $command"
    mkdir -p "$base/spiel" "$base/fremd" "$tmp/ersatz $command"
    chmod 700 "$base/spiel"
    if [ "$(id -u)" -eq 0 ]; then chown 65534:65534 "$base/fremd"; else chmod 777 "$base/fremd"; fi
    cat >"$tmp/ersatz $command/$command" <<SWAP
#!/bin/sh
PATH='$PATH'
if mkdir '$base/getauscht' 2>/dev/null; then
    mv '$base/spiel' '$base/echt' && mv '$base/fremd' '$base/spiel'
fi
exec $command "\$@"
SWAP
    chmod +x "$tmp/ersatz $command/$command"
    env HOME="$tmp/home" XDG_DATA_HOME="$base" PATH="$tmp/ersatz $command:$PATH" QT_QPA_PLATFORM=offscreen \
        "$launcher" >"$tmp/out" 2>&1 &
    pid=$!
    if wait_game "$pid"; then
        kill -TERM "$pid"
        wait "$pid" || true
        [ "$game_folder" -ef "$base/echt" ] ||
            fail "after a swap at $command the game ran in $game_folder, not in the player's folder"
    else
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq 1 ] || fail "after a swap at $command the launcher returned $status: $(cat "$tmp/out")"
    fi
    [ -d "$base/getauscht" ] || fail "the launcher never ran $command, so nothing was swapped"
    [ -z "$(ls -A "$base/spiel")" ] || fail "after a swap at $command the launcher put files into the other folder"
done

# The folders the launcher makes on the way are private, whatever the player's umask.
(
    umask 000
    start_game TERM "$tmp/home vier" "$tmp/neu/tief"
)
for made in "$tmp/neu" "$tmp/neu/tief" "$tmp/neu/tief/spiel"; do
    [ "$(stat -c %a "$made")" = 700 ] || fail "$made is not private: $(stat -c %a "$made")"
done
expect_folder "$tmp/neu/tief/spiel"

# make uninstall removes every installed file and every folder the install made, the prefix itself
# included; the players' folders elsewhere stay with their highscores.
cmake --build "$build" --target uninstall >/dev/null
[ ! -e "$prefix" ] || fail "left after uninstall: $(find "$prefix")"
[ "$(cat "$folder/highscores.dat")" = 'eigene Highscores' ] || fail "uninstall changed a player's highscores"
[ "$(stat -c '%s %Y' "$folder/highscores.dat")" = "$table_stamp" ] || fail "uninstall touched a player's highscores"

# That player's links now lead nowhere: at the next start of another install they are made anew.
[ -L "$folder/GameOver.bmp" ] && ! [ -e "$folder/GameOver.bmp" ] || fail "the player's link did not dangle"
cmake --install "$build" --prefix "$tmp/wieder da" >/dev/null
use_prefix "$tmp/wieder da"
start_game TERM "$tmp/home one"
expect_folder "$folder"
[ "$(stat -c '%s %Y' "$folder/highscores.dat")" = "$table_stamp" ] || fail "the launcher touched highscores.dat"
cmake --build "$build" --target uninstall >/dev/null

# The default prefix, ~/.local: the installed share/spiel/ is then the player's folder as well, the
# pictures in it beside the launcher's links and the player's highscores. Uninstall leaves nothing of the
# game's there but the player's table and what else is the player's; with no table, nothing at all.
for table in yes no; do
    home="$tmp/home local $table"
    cmake --install "$build" --prefix "$home/.local" >/dev/null
    use_prefix "$home/.local"
    start_game INT "$home"
    expect_folder "$home/.local/share/spiel"
    expected=""
    if [ "$table" = yes ]; then
        printf 'eigene Highscores' >"$home/.local/share/spiel/highscores.dat"
        printf 'meins' >"$home/notizen.txt"
        ln -s "$home/notizen.txt" "$home/.local/share/spiel/Notizen"
        expected=$(printf '%s\n' . ./.local ./.local/share ./.local/share/spiel ./.local/share/spiel/Notizen \
            ./.local/share/spiel/highscores.dat ./notizen.txt)
    fi
    cmake --build "$build" --target uninstall >/dev/null
    left=$( (cd "$home" 2>/dev/null && find . | sort) || true)
    [ "$left" = "$expected" ] || fail "left in ~/.local after uninstall ($table table): $left"
    [ "$table" = no ] || [ "$(cat "$home/.local/share/spiel/highscores.dat")" = 'eigene Highscores' ] ||
        fail "uninstall from ~/.local changed the player's highscores"
done
echo "installed tree, launcher and uninstall: all checks passed"
