#!/usr/bin/env bash
# Installs what is needed, builds the two programs the demo runs (vpry and
# Vaultpry; not the tests), makes the demo archive from demo/content and
# opens it in Vaultpry. With no display, Vaultpry runs under Xvfb for a few
# seconds and a screenshot of its window is saved instead; without the
# browser (a build without Qt) the archive is shown as vpry's tree and list.
# BUILD_DIR (default: build) chooses the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-"$root/build"}
bash "$root/scripts/install-deps.sh"
BUILD_TARGETS=vpry bash "$root/scripts/build.sh" "$build_dir"
if grep -q '^VAULTPRY_GUI:BOOL=ON$' "$build_dir/CMakeCache.txt"; then
  cmake --build "$build_dir" -j "$(nproc)" --target Vaultpry
fi

archive="$build_dir/demo/Demo.dat"
rm -f "$archive"
mkdir -p "$(dirname "$archive")"
"$build_dir/cli/vpry" pack "$root/demo/content/VAULT" -o "$archive"

browser="$build_dir/browser/Vaultpry"
if [[ -x "$browser" ]]; then
  if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$browser" "$archive"
  fi
  shot="$build_dir/demo/vaultpry-demo.png"
  echo "No display: running Vaultpry under Xvfb and saving a screenshot."
  rm -f "$shot"
  # The inner script starts the browser, waits for its window, takes the
  # picture and ends the browser again.
  xvfb-run -a -s "-screen 0 1024x640x24" bash -c '
    "$1" "$2" &
    pid=$!
    for _ in $(seq 50); do
      xwininfo -name Vaultpry >/dev/null 2>&1 && break
      sleep 0.2
    done
    sleep 1
    # The window is placed where it fits (centred at first): crop it where it is.
    import -window root -crop "$(xwininfo -name Vaultpry | awk "/Absolute upper-left X:/{x=\$4} /Absolute upper-left Y:/{y=\$4}
      /Width:/{w=\$2} /Height:/{h=\$2} END{print w \"x\" h \"+\" x \"+\" y}")" "$3"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  ' demo "$browser" "$archive" "$shot"
  if [[ -s "$shot" ]]; then
    echo "Screenshot of Vaultpry with $archive: $shot"
    exit 0
  fi
  echo "Vaultpry did not show a window under Xvfb." >&2
  exit 1
fi
"$build_dir/cli/vpry" tree "$archive"
"$build_dir/cli/vpry" list "$archive"
