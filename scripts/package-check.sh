#!/usr/bin/env bash
# Builds the Debian package from a Release tree (build-package/, with Debian's hardening flags)
# and checks it: its file list and dependencies, lintian (no error), the AppStream metainfo.
#
#   scripts/package-check.sh                   build and check the package
#   scripts/package-check.sh --clean-install   also install it into a fresh minimal Debian 12
#       (debootstrap into a temporary folder, as root), run every program there, remove and
#       purge it and check that nothing is left, then delete the folder
#
# The exit status is 0 when every check passed.
set -euo pipefail
cd "$(dirname "$0")/.."
clean_install=0
case "${1-}" in
--clean-install) clean_install=1 ;;
"") ;;
*)
    echo "usage: $0 [--clean-install]" >&2
    exit 2
    ;;
esac
build="build-package"
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

step() { echo "== $*"; }
fail() {
    echo "package-check: $*" >&2
    exit 1
}

step "Release build in $build"
if [ ! -f "$build/CMakeCache.txt" ]; then
    # Debian's compiler and linker flags, hardening included; no debugging symbols, as the
    # package strips them.
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    CXXFLAGS="$CPPFLAGS $(sed 's/\(^\| \)-g\( \|$\)/ /' <<<"$CXXFLAGS")"
    export CXXFLAGS LDFLAGS
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQ720_BUILD_TESTS=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
fi
cmake --build "$build"
version=$(sed -n 's/^project(q720 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$build/q720_${version}_amd64.deb
rm -f "$deb"
(cd "$build" && cpack -G DEB >/dev/null)
[ -f "$deb" ] || fail "cpack made no $deb"
ls -l "$deb"

step "File list"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=(
    usr/bin/q720 usr/bin/q720ctl usr/bin/q720-sim
    "usr/lib/$multiarch/q720/q720-history.so" "usr/lib/$multiarch/q720/q720-printing.so"
    "usr/lib/$multiarch/q720/q720ctl-history.so" "usr/lib/$multiarch/q720/q720ctl-report.so"
    usr/share/applications/q720.desktop
    usr/share/icons/hicolor/scalable/apps/q720.svg
    usr/share/mime/packages/q720.xml
    usr/share/metainfo/com.morvex.q720.metainfo.xml
    usr/share/man/man1/q720.1.gz usr/share/man/man1/q720ctl.1.gz usr/share/man/man1/q720-sim.1.gz
    usr/share/bash-completion/completions/q720ctl
    usr/share/doc/q720/copyright usr/share/doc/q720/changelog.gz
)
# The translations, once the source has any: a .qm file for each .ts.
translations=usr/share/q720/translations
count() { find "$@" 2>/dev/null | wc -l || true; }
ts_count=$(count translations -name '*.ts')
problems=0
for file in "${expected[@]}"; do
    [ -f "$contents/$file" ] || {
        echo "missing: /$file"
        problems=$((problems + 1))
    }
done
qm_count=$(count "$contents/$translations" -name '*.qm')
if [ "$qm_count" -lt "$ts_count" ]; then
    echo "missing: $ts_count translations in /$translations, the package has $qm_count"
    problems=$((problems + 1))
fi
while read -r file; do
    file=${file#./}
    case " ${expected[*]} " in *" $file "*) continue ;; esac
    [[ $file == $translations/*.qm ]] && continue
    echo "unexpected: /$file"
    problems=$((problems + 1))
done < <(cd "$contents" && find . -type f -o -type l)
[ "$problems" -eq 0 ] || fail "the package's files are not as expected"
echo "all $((${#expected[@]} + qm_count)) files in place"
[ "$(zcat "$contents/usr/share/doc/q720/changelog.gz" | sed -n '1s/^q720 (\([^)]*\)).*/\1/p')" \
    = "$version" ] || fail "doc/debian/changelog does not begin with version $version"

step "Dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6serialport6 \
    libqt6sql6 libqt6svg6 libqt6sql6-sqlite libqt6sql6-psql fonts-dejavu-core qt6-translations-l10n; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed"
done

step "lintian"
lintian --fail-on error --info "$deb" || fail "lintian found errors"

step "AppStream"
appstreamcli validate --no-net "$contents/usr/share/metainfo/com.morvex.q720.metainfo.xml"

[ "$clean_install" -eq 1 ] || exit 0

step "Clean install on a minimal Debian 12"
[ "$(id -u)" -eq 0 ] || fail "--clean-install debootstraps and mounts: run it as root"
root=$(mktemp -d /var/tmp/q720-bookworm.XXXXXX)
# apt downloads as its own user, who must reach the folder.
chmod 755 "$root"
unmount() {
    for m in "$root/dev/pts" "$root/proc"; do
        mountpoint -q "$m" && umount "$m"
    done
    return 0
}
# shellcheck disable=SC2064 # the folders are known now
trap "unmount; rm -rf --one-file-system '$root' '$contents'" EXIT
started=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    fail "debootstrap failed (see $root.log)"
rm -f "$root.log"
echo "debootstrap took $(($(date +%s) - started)) s"
mount -t proc proc "$root/proc"
# Pseudo-terminals of its own, for the simulated instrument.
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
ln -sf pts/ptmx "$root/dev/ptmx"
cp "$deb" "$root/tmp/"
cp scripts/package-check-inside.sh "$root/tmp/"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    bash /tmp/package-check-inside.sh "/tmp/$(basename "$deb")"
echo "clean install checked in $(($(date +%s) - started)) s"
