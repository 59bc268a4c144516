#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Ondrel need, only when missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev libgtk-3-dev libx11-dev libxres-dev libxtst-dev libglib2.0-dev libcairo2-dev libpango1.0-dev libxcursor-dev
  adwaita-icon-theme
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev
  xvfb xauth x11-utils xdotool xclip zip unzip trayer
  xdg-utils poppler-utils openbox
  imagemagick   # the manual's screenshots (scripts/*-screenshot.sh)
  dpkg-dev file desktop-file-utils appstream lintian
  libreoffice-writer-nogui   # RTF exchanged with a word processor in the tests (about 2.5 minutes to install)
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
