#!/usr/bin/env bash
# Takes the pictures of the five option pages for the manual: starts the built program under Xvfb with
# a small demo settings folder, opens Option > Options and saves each page with ImageMagick's import.
# Usage: scripts/options-screenshots.sh <build folder>   (needs xvfb-run, xdotool, imagemagick)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build/release}" && pwd)
out=$root/resources/Manual
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
fi
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/Notes" "$work/Projects"
cat > "$work/Od.ini" <<INI
<ver0_3>
<root00>
<root_name>Notes</root_name><root_path>$work/Notes</root_path><split>-1</split>
</root00>
<root01>
<root_name>Projects</root_name><root_path>$work/Projects</root_path><split>-1</split>
</root01>
</ver0_3>
<ver0_7>
<ins_string>%date %time</ins_string>
<ins_string>----</ins_string>
</ver0_7>
<ver0_8>
<exec_item><exec_name>Terminal</exec_name><exec_path>x-terminal-emulator</exec_path><wind_move>0</wind_move><wait_exit>0</wait_exit></exec_item>
<exec_item><exec_name>Edit in gedit</exec_name><exec_path>gedit %f</exec_path><wind_move>1</wind_move><wait_exit>0</wait_exit></exec_item>
</ver0_8>
<ver0_9>
<regex_item><regex_string>TODO</regex_string><regex_color>red</regex_color><regex_color_back></regex_color_back></regex_item>
<regex_item><regex_string>DONE</regex_string><regex_color>rgb(0, 128, 0)</regex_color><regex_color_back>rgb(230, 255, 230)</regex_color_back></regex_item>
</ver0_9>
INI
cd "$build"
./ondrel "-i$work" &
app=$!
main=$(xdotool search --sync --onlyvisible --pid "$app" --name "Ondrel" | head -1)
xdotool mousemove --window "$main" 200 200
sleep 1   # the first paint of the trees
xdotool key alt+o
sleep 0.5
xdotool key o
dialog=$(xdotool search --sync --onlyvisible --name "Ondrel Dialog" | head -1)
# The tabs are clicked: a grid keeps the keys (Ctrl+PageDown too) once it has the focus.
tabs=(general:53 root:126 execute:198 color:273 com:336)
for tab in "${tabs[@]}"; do
  xdotool mousemove --window "$dialog" "${tab#*:}" 25 click 1
  sleep 1
  import -window "$dialog" "$out/options-${tab%%:*}.png"
done
xdotool key Escape
