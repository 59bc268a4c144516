#!/usr/bin/env bash
# Draws a small diagram in the built program under Xvfb and openbox with real mouse and keys (text
# tool, in-place text, connector tool) and takes the picture of the window for the README and the manual with ImageMagick's import.
# Usage: scripts/diagram-screenshot.sh <build folder>   (needs xvfb-run, openbox, xdotool, imagemagick)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build/release}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi
work=$(mktemp -d)
openbox --sm-disable &
wm=$!
trap 'kill "$app" 2>/dev/null && wait "$app" 2>/dev/null; kill "$wm" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/Notes"
printf 'Ideas for the garden\r\n' > "$work/Notes/Garden.txt"
: > "$work/Notes/Plan.odz"
cat > "$work/Od.ini" <<INI
<ver0_1>
<width>700</width><height>500</height>
</ver0_1>
<ver0_3>
<root00>
<root_name>Notes</root_name><root_path>$work/Notes</root_path><split>-1</split>
</root00>
</ver0_3>
INI
cd "$build"
./ondrel "-i$work" "$work/Notes/Plan.odz" &
app=$!
# Windows come and go while the program starts and the window manager frames it: wait for one that stays.
main=
for _ in $(seq 100); do
  main=$(xdotool search --onlyvisible --pid "$app" --name "Ondrel" 2>/dev/null | head -1 || true)
  [ -n "$main" ] && xwininfo -id "$main" > /dev/null 2>&1 && break
  sleep 0.2
done
sleep 1
main=$(xdotool search --onlyvisible --pid "$app" --name "Ondrel" | head -1)
# The client area on the screen (xwininfo counts a reparented window's place correctly).
info=$(xwininfo -id "$main")
X=$(awk '/Absolute upper-left X/ {print $NF}' <<< "$info")
Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<< "$info")
WIDTH=$(awk '/Width:/ {print $NF}' <<< "$info")
HEIGHT=$(awk '/Height:/ {print $NF}' <<< "$info")
# The canvas's tool bar and logical (0, 0), relative to the window, as the window first lays them out;
# the buttons' middles from the left of the tool bar.
: "${TOOLS_X:=206}" "${TOOLS_Y:=135}" "${ORIGIN_X:=422}" "${ORIGIN_Y:=312}"
: "${ARROW:=17}" "${TEXT_TOOL:=59}" "${CONNECT_TOOL:=135}" "${TOOL_MIDDLE:=16}"
at() { echo $((X + ORIGIN_X + $1)) $((Y + ORIGIN_Y - $2)); }
tool() { xdotool mousemove $((X + TOOLS_X + $1)) $((Y + TOOLS_Y + TOOL_MIDDLE)) click 1; sleep 0.3; }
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
tool "$TEXT_TOOL"
drag -200 70 -80 20
drag -50 70 70 20
drag 100 70 200 20
drag -50 -40 70 -90
tool "$ARROW"
text -190 62 "Sow seeds"
text -40 62 "Water daily"
text 110 62 "Harvest"
text -40 -48 "Compost"
xdotool mousemove $(at 0 -125) click 1; sleep 0.3
tool "$CONNECT_TOOL"
for point in "-140 35" "10 35" "150 35"; do xdotool mousemove $(at $point) click 1; sleep 0.3; done
xdotool mousemove $(at 0 -125) click 1; sleep 0.3
for point in "10 35" "10 -75"; do xdotool mousemove $(at $point) click 1; sleep 0.3; done
tool "$ARROW"
xdotool mousemove $(at -150 -125) click 1; sleep 0.5
xdotool mousemove $((X + 5)) $((Y + HEIGHT - 5)); sleep 1
shot=$work/shot.png
import -window root "$shot"
[ -n "${KEEP_SHOT:-}" ] && cp "$shot" "$KEEP_SHOT"
convert "$shot" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip -colors 128 "PNG8:$root/docs/diagram.png"
cp "$root/docs/diagram.png" "$root/resources/Manual/diagram.png"
