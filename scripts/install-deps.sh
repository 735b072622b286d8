#!/usr/bin/env bash
# Installs the Debian packages the program, its tests and its benchmarks need.
# Quick when everything is present; needs root (or sudo) otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-serialport-dev qt6-base-dev-tools
  qt6-translations-l10n  # Qt's German texts for the standard dialogs
  desktop-file-utils     # checks the menu entry
  libbenchmark-dev python3
  libzip-dev
  zlib1g-dev            # the history's compressed samples
  libdeflate-dev        # unpacks them fast, for a search over every capture
  libqt6sql6-sqlite     # the capture history (Qt SQL's SQLite driver)
  sigrok-cli gtkwave  # oracles: they read our exports and decode the same samples
  iverilog sqlite3    # oracles: simulator VCDs to import, history files read by the shell
  help2man bash-completion  # the command line's manual pages and completion
  clang-14 libclang-rt-14-dev llvm-14
  xvfb xauth xdotool imagemagick x11-utils
  fonts-dejavu-core fonts-liberation
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
