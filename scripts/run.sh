#!/usr/bin/env bash
# Builds Ondrel, lays out a portable folder (the program, Files/, a demo notes root the first time)
# and starts the program from it. Extra arguments go to the program (-d, -i, -h).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
mkdir -p build
BUILD_TARGET=ondrel bash scripts/build.sh build/release
portable="$root/build/portable"
mkdir -p "$portable"
cp -f build/release/ondrel "$portable/ondrel"
rm -rf "$portable/Files.new" && cp -r build/release/Files "$portable/Files.new"
# Keep the scratch folders of a running canvas; replace the rest of Files.
mkdir -p "$portable/Files"
cp -r "$portable/Files.new/." "$portable/Files/" && rm -rf "$portable/Files.new"
# A first start (no Od.ini) opens on the demo notes, which are copied only when not there yet: notes
# written into them earlier are never replaced.
if [ ! -e "$portable/Od.ini" ]; then
  [ -d "$portable/DemoNotes" ] || cp -r resources/DemoNotes "$portable/DemoNotes"
  sed "s|@ROOT@|$portable/DemoNotes|" resources/DemoOd.ini > "$portable/Od.ini"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display. Run it under a virtual one: xvfb-run -a bash scripts/run.sh" >&2
  exit 1
fi
cd "$portable"
exec ./ondrel "$@"
