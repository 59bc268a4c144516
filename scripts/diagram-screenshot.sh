#!/usr/bin/env bash
# Draws a small diagram in the built program under Xvfb with real mouse and keys (text tool, in-place
# text, connector tool) and takes the picture for the README and the manual with ImageMagick's import.
# Usage: scripts/diagram-screenshot.sh <build folder>   (needs xvfb-run, xdotool, imagemagick)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build/release}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 740x580x24" "$0" "$build"
fi
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null && wait "$app" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Notes"
printf 'Ideas for the garden\r\n' > "$work/Notes/Garden.txt"
: > "$work/Notes/Plan.odz"
cat > "$work/Od.ini" <<INI
<ver0_3>
<root00>
<root_name>Notes</root_name><root_path>$work/Notes</root_path><split>-1</split>
</root00>
</ver0_3>
INI
cd "$build"
./ondrel "-i$work" "$work/Notes/Plan.odz" &
app=$!
main=$(xdotool search --sync --onlyvisible --pid "$app" --name "Ondrel" | head -1)
sleep 1
# The canvas's tool bar and logical (0, 0), in screen pixels, as the window first lays them out.
: "${TOOLS_X:=256}" "${TOOLS_Y:=185}" "${ORIGIN_X:=472}" "${ORIGIN_Y:=357}"
at() { echo $((ORIGIN_X + $1)) $((ORIGIN_Y - $2)); }
tool() { xdotool mousemove $((TOOLS_X + $1 + 11)) $((TOOLS_Y + 11)) click 1; sleep 0.3; }
drag() {
  xdotool mousemove $(at "$1" "$2") mousedown 1
  for step in 1 2 3 4; do
    xdotool mousemove $(at $(( $1 + ($3 - $1) * step / 4 )) $(( $2 + ($4 - $2) * step / 4 ))); sleep 0.05
  done
  xdotool mouseup 1; sleep 0.3
}
text() {
  xdotool mousemove $(at "$1" "$2") click --repeat 2 --delay 80 1; sleep 0.5
  xdotool type --delay 40 "$3"; sleep 0.3
}
tool 30                      # text box
drag -200 120 -80 70
drag -50 120 70 70
drag 100 120 200 70
drag -50 10 70 -40
tool 0                       # select
text -190 112 "Sow seeds"
text -40 112 "Water daily"
text 110 112 "Harvest"
text -40 2 "Compost"
xdotool mousemove $(at 0 -120) click 1; sleep 0.3
tool 76                      # connector
for point in "-140 85" "10 85" "150 85"; do xdotool mousemove $(at $point) click 1; sleep 0.3; done
xdotool mousemove $(at 0 -120) click 1; sleep 0.3
for point in "10 85" "10 -25"; do xdotool mousemove $(at $point) click 1; sleep 0.3; done
tool 0
xdotool mousemove $(at -150 -120) click 1; sleep 0.5
import -window root "$root/docs/diagram.png"
cp "$root/docs/diagram.png" "$root/resources/Manual/diagram.png"
