#!/usr/bin/env bash
# The part of scripts/package-check.sh --clean-install that runs inside the fresh Debian 12:
# installs the package without recommended packages, runs each program, removes and purges it
# and checks that nothing of it is left. package-check-inside.sh PACKAGE.deb
set -euo pipefail
deb=$1
export DEBIAN_FRONTEND=noninteractive
step() { echo "-- $*"; }
fail() {
    echo "clean install: $*" >&2
    exit 1
}
# Every file outside what the system keeps for itself (apt's and dpkg's records, caches, logs).
snapshot() {
    find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /root -o -path /run \
        -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/log \) \
        -prune -o -print | sort
}

snapshot >/tmp/before
size_before=$(du -sxm / | cut -f1)
apt-get update -qq
step "apt-get install --no-install-recommends $(basename "$deb")"
started=$(date +%s)
apt-get install -y -qq --no-install-recommends "$deb" >/tmp/install.log 2>&1 ||
    { cat /tmp/install.log; fail "the package did not install"; }
echo "installed in $(($(date +%s) - started)) s: $(grep -c '^Unpacking' /tmp/install.log) packages," \
    "the system grew by $(($(du -sxm / | cut -f1) - size_before)) MiB"
dpkg-query -W -f='q720 ${Version}: ${Installed-Size} KiB installed\n' q720
dpkg -L q720 >/tmp/files

work=$(mktemp -d)
cd "$work"
step "q720ctl"
q720ctl --help >/dev/null
q720ctl --version
q720ctl new plant.qxc
q720ctl set plant.qxc machineFactor=12.5 'limitLow[0]=250'
q720ctl show plant.qxc | grep -q '12.5' || fail "q720ctl show does not show the value set"
q720ctl check plant.qxc
q720ctl report plant.qxc -o plant.pdf
[ -s plant.pdf ] || fail "q720ctl report wrote no PDF"
# The German report comes from the installed translation: another page than the English one.
q720ctl report plant.qxc --language de -o plant-de.pdf
[ -s plant-de.pdf ] || fail "q720ctl report --language de wrote no PDF"
[ "$(stat -c %s plant-de.pdf)" != "$(stat -c %s plant.pdf)" ] ||
    fail "q720ctl report --language de drew the English report"
[ -e /usr/share/qt6/translations/qtbase_de.qm ] || fail "Qt's own German is missing"
q720ctl info --simulate=no-pace
q720ctl read --simulate=no-pace -o read.qxc
q720ctl history | grep -q read || fail "q720ctl history does not list the read"
q720ctl history --json >/dev/null

step "q720-sim"
q720-sim --help >/dev/null
q720-sim --no-pace >sim.out &
sim=$!
for _ in $(seq 100); do
    [ -s sim.out ] && break
    sleep 0.1
done
port=$(head -1 sim.out)
[ -e "$port" ] || fail "q720-sim named no pseudo-terminal"
q720ctl info --port "$port"
kill "$sim"
wait "$sim" || fail "q720-sim did not end cleanly on SIGTERM"

step "q720"
q720 --help >/dev/null
q720 --version
QT_QPA_PLATFORM=offscreen Q720_QUIT_WHEN_IDLE=1 q720 plant.qxc
LANG=de_DE.UTF-8 QT_QPA_PLATFORM=offscreen Q720_QUIT_WHEN_IDLE=1 q720 plant.qxc
QT_QPA_PLATFORM=offscreen Q720_QUIT_WHEN_IDLE=1 q720 --simulate=no-pace
# The X11 platform and the SQL drivers are loaded as plugins: nothing they need may be missing.
multiarch=$(basename "$(dirname /usr/lib/*-linux-gnu/qt6)")
for plugin in platforms/libqxcb.so platforms/libqoffscreen.so sqldrivers/libqsqlite.so \
    sqldrivers/libqsqlpsql.so; do
    path=/usr/lib/$multiarch/qt6/plugins/$plugin
    [ -f "$path" ] || fail "no $path"
    if ldd "$path" | grep 'not found'; then fail "$plugin lacks a library"; fi
done
for module in /usr/lib/"$multiarch"/q720/*.so /usr/bin/q720*; do
    if ldd "$module" | grep 'not found'; then fail "$module lacks a library"; fi
done
echo "every program ran"
cd /
rm -rf "$work" /root/.config/Morvex /root/.local/share/Morvex

step "apt-get remove q720, then purge, then autoremove its dependencies"
apt-get remove -y -qq q720 >/dev/null
while read -r file; do
    [ -d "$file" ] && continue
    [ -e "$file" ] && fail "$file is left after remove"
done </tmp/files
# apt knows a package from a file only while it is installed: dpkg purges what remove left.
if dpkg-query -W q720 >/dev/null 2>&1; then dpkg --purge q720 >/dev/null; fi
if dpkg-query -W q720 >/dev/null 2>&1; then fail "dpkg still knows q720 after purge"; fi
apt-get autoremove --purge -y -qq >/dev/null
snapshot >/tmp/after
left=$(comm -13 /tmp/before /tmp/after)
if [ -n "$left" ]; then
    echo "$left"
    fail "files left after purge and autoremove"
fi
echo "nothing left after purge"
