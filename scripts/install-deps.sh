#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and looking at the
# programs needs; with the argument "windows", those that cross-building for
# Windows and testing under Wine need (scripts/test-windows.sh); with
# "package", those that making and checking the packages need
# (scripts/package.sh). Safe to run again: apt-get skips what is already there.
set -euo pipefail

case ${1:-} in
windows)
  packages=(
    cmake ninja-build ccache
    g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    googletest
    wine wine64
  )
  ;;
package)
  # dpkg-shlibdeps (dpkg-dev) and file find what the programs link.
  packages=(
    dpkg-dev file
    lintian desktop-file-utils
    zip unzip
  )
  ;;
*)
  packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev libgl-dev
    qt6-multimedia-dev qt6-image-formats-plugins
    libjpeg62-turbo-dev libpng-dev
    libgtest-dev googletest
    clang libclang-rt-14-dev
    xvfb xauth x11-utils imagemagick
    tar time
  )
  ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
