#!/usr/bin/env bash
# Installs what is needed, builds, makes the demo archive from demo/content
# and shows it: in Vaultpry when the browser exists and a display is there,
# otherwise as vpry's tree and list.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build"

archive="$root/build/demo/Demo.dat"
rm -f "$archive"
mkdir -p "$(dirname "$archive")"
"$root/build/cli/vpry" pack "$root/demo/content/VAULT" -o "$archive"

if [[ -x "$root/build/browser/Vaultpry" ]]; then
  if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$root/build/browser/Vaultpry" "$archive"
  fi
  echo "No display: starting Vaultpry under Xvfb (xvfb-run)."
  exec xvfb-run -a "$root/build/browser/Vaultpry" "$archive"
fi
"$root/build/cli/vpry" tree "$archive"
"$root/build/cli/vpry" list "$archive"
