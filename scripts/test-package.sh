#!/usr/bin/env bash
# Makes the packages (scripts/package.sh, from the builds already there) and
# checks them as a user gets them: the Debian package passes lintian and its
# desktop entries desktop-file-validate; installed with apt-get, vpry packs
# an archive and reads it back and each program answers --help from /usr/bin;
# removed, none of its files stays. The zip's vpry.exe packs and reads back
# the same under Wine. Lintian and Wine run beside the install.
# It installs and removes the package vaultpry on this machine, so it refuses
# to start where vaultpry is installed already.
# Usage: scripts/test-package.sh [LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
windows_build=${2:-$root/build-windows}
package=vaultpry

installed() { dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; }
if installed; then
  echo "test-package.sh: $package is installed on this machine: remove it first (apt-get purge $package)" >&2
  exit 1
fi

bash "$root/scripts/package.sh" "$@"
debs=("$root"/build/packages/${package}_*.deb)
zips=("$root"/build/packages/vpry-*-win64.zip)
deb=${debs[0]} zip=${zips[0]}

work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
cleanup() {
  if installed; then
    "${sudo_cmd[@]}" apt-get purge -y -q "$package" >/dev/null || true
  fi
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A small tree, a text and a random binary, and the bytes vpry cat must give
# back from an archive of it.
mkdir -p "$work/DATA/MAPS"
printf 'Theme=Veridane\r\n' >"$work/DATA/A.INI"
head -c 200000 /dev/urandom >"$work/DATA/MAPS/DESERT.MAP"
cat "$work/DATA/MAPS/DESERT.MAP" "$work/DATA/A.INI" >"$work/expected.cat"
# Usage: round_trip NAME VPRY_COMMAND... (NAME names the files it makes)
round_trip() {
  local name=$1
  shift
  "$@" --version
  "$@" pack -o "$work/$name.dat" "$work/DATA"
  "$@" cat "$work/$name.dat" DATA/MAPS/DESERT.MAP DATA/A.INI >"$work/$name.cat"
  cmp "$work/expected.cat" "$work/$name.cat"
  echo "$name: vpry pack and cat gave the bytes back"
}

# Beside the install: lintian (errors fail; warnings and notes are shown), and
# the zip's vpry.exe under Wine, in the Windows tests' Wine prefix when there
# is one, else in one made here.
lintian --info --fail-on error "$deb" >"$work/lintian.log" 2>&1 &
lintian_job=$!
unzip -q "$zip" -d "$work/zip"
export WINEPREFIX=$windows_build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
(
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    export WINEPREFIX=$work/wineprefix
    wineboot --init >/dev/null 2>&1
  fi
  round_trip vpry.exe-under-Wine wine "$(echo "$work"/zip/*/vpry.exe)"
) >"$work/wine.log" 2>&1 &
wine_job=$!

echo "== desktop-file-validate"
dpkg-deb -x "$deb" "$work/contents"
desktop-file-validate "$work"/contents/usr/share/applications/*.desktop

echo "== installed with apt-get"
"${sudo_cmd[@]}" apt-get install -y -q "$deb" >/dev/null
mapfile -t files < <(dpkg -L "$package")
round_trip installed-vpry /usr/bin/vpry
export QT_QPA_PLATFORM=offscreen
for program in vpry Vaultpry veridane-launcher; do
  "/usr/bin/$program" --help >"$work/help.out" 2>/dev/null
  grep -q '^Usage: ' "$work/help.out" || { echo "$program --help printed no usage:" >&2; cat "$work/help.out" >&2; exit 1; }
  echo "$program --help: $(head -1 "$work/help.out")"
done

echo "== removed"
"${sudo_cmd[@]}" apt-get purge -y -q "$package" >/dev/null
left=()
for file in "${files[@]}"; do
  # Folders such as /usr/bin are shared; the package's own must go.
  if [[ -e $file && ( ! -d $file || $file == */$package ) ]]; then
    left+=("$file")
  fi
done
if ((${#left[@]})); then
  echo "left behind after apt-get purge: ${left[*]}" >&2
  exit 1
fi
echo "nothing of $package is left"

# Usage: report TITLE JOB LOG
report() {
  echo "== $1"
  local status=0
  wait "$2" || status=$?
  grep -v 'running with root privileges' "$3" || true
  return "$status"
}
report "lintian" "$lintian_job" "$work/lintian.log"
report "the zip's vpry.exe under Wine" "$wine_job" "$work/wine.log"
