#!/usr/bin/env bash
# What make's deps step does with missing packages, for root and for a player with sudo, with one that
# refuses (not in sudoers, a wrong password, no terminal to ask on), or with none: runs the Makefile with a PATH of stand-ins (id for the user, sudo, apt-get and
# cmake that note their calls) beside the real dpkg-query, so nothing is installed and nothing built.
# check_deps.sh <Makefile>
# SPDX-License-Identifier: GPL-3.0-or-later
set -euo pipefail

makefile=$(readlink -f "$1")
make=$(command -v make)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Two packages that no archive has, beside one that every Debian has.
missing="spiel-fehlt-eins spiel-fehlt-zwei"
packages="dpkg $missing"
expected_line="Missing packages: $missing. Install them as root, then run make again: apt-get install $missing"

bin="$tmp/bin"
mkdir "$bin"
for tool in dpkg-query grep env; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
# stand_in <name> <body>: a command on the PATH that runs the shell code <body>.
stand_in() {
    printf '#!/bin/sh\n%s\n' "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
# The calls that count go to calls.log: apt-get's, each with "sudo " before it when sudo ran it, and cmake's.
log="$tmp/calls.log"
stand_in cmake "echo \"cmake \$*\" >>'$log'"
stand_in id 'echo "$SPIEL_TEST_UID"'

# A refusing sudo says what the real one says on its standard error, for -v (validate) and for a command
# alike, and exits with status 1.
refusal_sudoers='if [ "$1" = -v ]; then echo "Sorry, user spieler may not run sudo on rechner." >&2
else echo "spieler is not in the sudoers file.  This incident will be reported." >&2; fi
exit 1'
refusal_password='printf "Sorry, try again.\nSorry, try again.\nsudo: 3 incorrect password attempts\n" >&2
exit 1'
refusal_terminal='echo "sudo: a terminal is required to read the password; either use the -S option to read from standard input or configure an askpass helper" >&2
echo "sudo: a password is required" >&2
exit 1'

# run_deps <uid> <sudo: none, works, sudoers, password, terminal> <apt-get: works, fails> <target> [PACKAGES]:
# runs make there; status, out and err are what it gave.
run_deps() {
    local uid=$1 sudo=$2 apt=$3 target=$4 list=${5:-$packages}
    rm -f "$bin/sudo" "$bin/apt-get"
    : >"$log"
    case $sudo in
    works) stand_in sudo '[ "$1" = -v ] && exit 0
SPIEL_TEST_SUDO="sudo " exec "$@"' ;;
    sudoers) stand_in sudo "$refusal_sudoers" ;;
    password) stand_in sudo "$refusal_password" ;;
    terminal) stand_in sudo "$refusal_terminal" ;;
    esac
    local apt_status=0
    [ "$apt" = works ] || apt_status=100
    stand_in apt-get "echo \"\${SPIEL_TEST_SUDO:-}\${DEBIAN_FRONTEND:+DEBIAN_FRONTEND=\$DEBIAN_FRONTEND }apt-get \$*\" >>'$log'
exit $apt_status"
    status=0
    env -i PATH="$bin" SPIEL_TEST_UID="$uid" "$make" -s -f "$makefile" -C "$tmp" "$target" PACKAGES="$list" \
        >"$tmp/out" 2>"$tmp/err" || status=$?
    out=$(cat "$tmp/out")
    err=$(cat "$tmp/err")
    calls=$(cat "$log")
}
install_calls() {
    printf '%sapt-get update\n%sDEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends %s' \
        "$1" "$1" "$missing"
}

# Where apt-get can run (root, or sudo that lets it), it installs exactly the missing packages.
for case in "0 none" "1000 works"; do
    read -r uid sudo <<<"$case"
    run_deps "$uid" "$sudo" works deps
    prefix=""
    [ "$sudo" = none ] || prefix="sudo "
    [ "$status" -eq 0 ] || fail "uid $uid, sudo $sudo: make deps failed ($status): $err"
    [ "$calls" = "$(install_calls "$prefix")" ] || fail "uid $uid, sudo $sudo: the calls were: $calls"
    [ "$out" = "Installing: $missing" ] || fail "uid $uid, sudo $sudo: make said: $out"
done

# Where it cannot (no sudo, sudo refused, apt-get failing), one line names the packages and the command
# for root, and the target stops with an error. Without sudo or with one that refuses, that line is all
# that make says, on standard output and error together, beside make's own line for the failed target.
for case in "1000 none works" "1000 sudoers works" "1000 password works" "1000 terminal works" "0 none fails" \
    "1000 works fails"; do
    read -r uid sudo apt <<<"$case"
    run_deps "$uid" "$sudo" "$apt" deps
    what="uid $uid, sudo $sudo, apt-get $apt"
    [ "$status" -ne 0 ] || fail "$what: make deps succeeded"
    [ "$(grep -cxF "$expected_line" <<<"$err")" -eq 1 ] || fail "$what: no line naming the packages: $err"
    ! grep -q 'not found\|Error 127' <<<"$err" || fail "$what: a command was not found: $err"
    if [ "$sudo" != works ] && [ "$uid" -ne 0 ]; then
        [ -z "$calls" ] || fail "$what: these ran: $calls"
        said=$(cat "$tmp/out" "$tmp/err" | grep -v '^make: \*\*\*' || true)
        [ "$(grep -c '' <<<"$said")" -eq 1 ] || fail "$what: more than one line: $said"
    fi
done

# make play without a way to install stops before it builds.
run_deps 1000 none works play
[ "$status" -ne 0 ] || fail "make play succeeded without its packages"
grep -qxF "$expected_line" <<<"$err" || fail "make play did not name the packages: $err"
[ -z "$calls" ] || fail "make play went on without its packages: $calls"

# Nothing missing: nothing is said and nothing run, also without sudo.
run_deps 1000 none works deps dpkg
[ "$status" -eq 0 ] && [ -z "$out$err$calls" ] || fail "with nothing missing: status $status, $out$err$calls"
[ -z "$(find "$tmp" -mindepth 1 -maxdepth 1 ! -name bin ! -name out ! -name err ! -name calls.log)" ] ||
    fail "make left files in its folder: $(ls "$tmp")"
echo "make deps: all checks passed"
