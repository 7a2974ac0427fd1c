#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Safe to run again.
set -euo pipefail
pkgs=(
    cmake ninja-build g++ clang clang-format libclang-rt-14-dev locales socat
    qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6sql6-sqlite libsqlite3-dev
    libgtest-dev googletest libgmock-dev
    libx11-dev libxcb1-dev xvfb
    poppler-utils fonts-dejavu-core
    sqlite3 time
    postgresql libqt6sql6-psql
    help2man bash-completion dpkg-dev file lintian appstream debootstrap
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

# A locale with a decimal comma, for the tests that check number texts ignore the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if [ "$(id -u)" -eq 0 ] && command -v localedef >/dev/null; then
        localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
    fi
fi
