#!/usr/bin/env bash
# Tests of the installed program, run by ctest: install_test.sh <check> <build folder>
#   layout   cmake --install into a staging folder (DESTDIR): what lands where, the launcher and the
#            metainfo pass their validators, --version and --help answer without a display
#   run      the staged program under Xvfb with a fresh home: the window opens, the settings are
#            seeded and written under $HOME/.config/ondrel, a second start hands its file to the
#            first and ends, and nothing under the prefix changes
#   package  cpack -G DEB: the package's fields, dependencies and files (with ONDREL_LINTIAN=1 also
#            lintian, which must find no error)
set -euo pipefail
check=$1
build=$(cd "$2" && pwd)
work=$(mktemp -d)
started=()

cleanup() {
  local pid
  for pid in "${started[@]}"; do
    kill -0 "$pid" 2>/dev/null && kill "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Polls a condition (a command) every tenth of a second until it holds or `seconds` pass.
wait_for() {
  local what=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    sleep 0.1
  done
}

stage_install() {
  stage=$work/stage
  DESTDIR=$stage cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install"; }
  prefix=$stage/usr
}

check_layout() {
  stage_install
  local f
  for f in bin/ondrel share/ondrel/Files/Bmp/splash.bmp share/ondrel/Files/Bmp/od_icon_16x16.bmp \
           share/ondrel/Files/Manual/Manual.html share/ondrel/DemoOd.ini share/ondrel/DemoNotes/Welcome.txt \
           share/applications/org.ondrel.Ondrel.desktop share/metainfo/org.ondrel.Ondrel.metainfo.xml \
           share/icons/hicolor/48x48/apps/org.ondrel.Ondrel.png share/doc/ondrel/copyright share/doc/ondrel/changelog.gz share/man/man1/ondrel.1.gz; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
  done
  [ -x "$prefix/bin/ondrel" ] || fail "bin/ondrel is not executable"
  # Only the program, its data and the desktop's files: nothing of the build or the tests.
  local unexpected
  unexpected=$(cd "$prefix" && find . -type f | grep -v -E '^\./(bin/ondrel|share/(ondrel|applications|metainfo|icons/hicolor|doc/ondrel|man/man1)/)' || true)
  [ -z "$unexpected" ] || fail "unexpected files installed: $unexpected"

  desktop-file-validate "$prefix/share/applications/org.ondrel.Ondrel.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.ondrel.Ondrel.metainfo.xml" || fail "appstreamcli validate"
  # The launcher starts the installed program with the files it is given and shows the installed icon.
  grep -qx 'Exec=ondrel %F' "$prefix/share/applications/org.ondrel.Ondrel.desktop" || fail "Exec line"
  grep -qx 'Icon=org.ondrel.Ondrel' "$prefix/share/applications/org.ondrel.Ondrel.desktop" || fail "Icon line"

  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/ondrel" --version) || fail "--version exit status"
  [ "$out" = "Ondrel 1.3d" ] || fail "--version printed: $out"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/ondrel" --help) || fail "--help exit status"
  for f in '-d<folder>' '-i<folder>' '-h<keys>' '--version'; do
    grep -qF -- "$f" <<< "$out" || fail "--help does not mention $f"
  done
  echo "layout: installed files, launcher and metainfo are valid"
}

snapshot() { (cd "$stage" && find . -printf '%p %y %s %m %T@\n' | sort); }

# The id of a visible window of `pid` whose title matches `title`; fails when there is none.
window_of() {
  local pid=$1 title=$2
  xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -n 1 | grep .
}
has_window() { window_of "$@" > /dev/null; }
has_ended() { ! kill -0 "$1" 2>/dev/null; }

check_run() {
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
  fi
  command -v xdotool > /dev/null || fail "xdotool is missing (scripts/deps.sh installs it)"
  stage_install
  local before
  before=$(snapshot)
  local home=$work/home runtime=$work/runtime
  mkdir -p "$home"
  mkdir -m 700 "$runtime"
  local ondrel=(env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME
                HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 "$prefix/bin/ondrel")

  # First start, from the home folder as a launcher would.
  (cd "$home" && exec "${ondrel[@]}") > "$work/first.log" 2>&1 &
  local first=$!
  started+=("$first")
  wait_for "the first window" 30 has_window "$first" 'Ondrel 1\.3d$'
  local demo="$home/Ondrel demo notes" ini="$home/.config/ondrel/Od.ini"
  [ -f "$ini" ] || fail "no settings at $ini"
  [ "$(stat -c %a "$home/.config/ondrel")" = 700 ] || fail "the settings folder is not private"
  grep -qF "<root_path>$demo</root_path>" "$ini" || fail "the seeded settings do not name the demo notes"
  [ -f "$demo/Welcome.txt" ] || fail "the demo notes were not copied home"

  # A second start with a file hands it to the first one without a question, and ends.
  local note="$demo/Projects/Ideas.txt"
  (cd "$home" && exec "${ondrel[@]}" "$note") > "$work/second.log" 2>&1 &
  local second=$!
  started+=("$second")
  wait_for "the second start to end" 30 has_ended "$second"
  local status=0
  wait "$second" || status=$?
  [ "$status" -ne 0 ] || fail "the refused second start reported success"
  kill -0 "$first" 2>/dev/null || fail "the first instance ended"
  [ "$(xdotool search --onlyvisible --name 'Ondrel 1\.3d$' | wc -l)" -eq 1 ] || fail "more than one main window"

  # File > Exit (Alt-X) closes the first one the way a user does; it writes its settings.
  xdotool windowfocus --sync "$(window_of "$first" 'Ondrel 1\.3d$')" key alt+x
  wait_for "the first instance to end" 30 has_ended "$first"
  wait "$first" || fail "the first instance ended with status $?"
  grep -q '<ver1_3>' "$ini" || fail "the program did not write its settings to $ini"
  grep -qF "<last_edited>$note</last_edited>" "$ini" || fail "the file of the second start was not shown"

  [ "$before" = "$(snapshot)" ] || { diff <(echo "$before") <(snapshot) >&2; fail "files under the prefix changed"; }
  echo "run: window, settings under \$HOME/.config/ondrel, second start handed over, prefix untouched"
}

check_package() {
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1) \
    || { cat "$work/cpack.log"; fail "cpack"; }
  local debs=("$work"/ondrel_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ondrel_*.deb"
  local deb=${debs[0]}
  [ "$(dpkg-deb -f "$deb" Package)" = ondrel ] || fail "package name"
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libgtk-3-0 libwxgtk3.2-1 libx11-6; do
    grep -q "\b$lib\b" <<< "$depends" || fail "Depends lacks $lib: $depends"
  done
  local files
  files=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/ondrel ./usr/share/applications/org.ondrel.Ondrel.desktop ./usr/share/ondrel/DemoOd.ini \
           ./usr/share/doc/ondrel/copyright ./usr/share/doc/ondrel/changelog.gz; do
    grep -qxF "$f" <<< "$files" || fail "the package lacks $f"
  done
  ! grep -v '^\./usr/' <<< "$files" | grep -v '^\./$' | grep -q . || fail "files outside /usr"
  # lintian takes minutes on a busy machine: run by hand with ONDREL_LINTIAN=1.
  if [ "${ONDREL_LINTIAN:-0}" = 1 ]; then
    lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian errors"; }
    cat "$work/lintian.log"
  fi
  # The description's synopsis comes once, and the long text is not verbatim (one leading space).
  local description
  description=$(dpkg-deb -f "$deb" Description)
  [ "$(grep -c 'notebook that keeps every note as an ordinary file' <<< "$description")" -eq 1 ] \
    || fail "the synopsis is repeated: $description"
  ! tail -n +2 <<< "$description" | grep -q '^  ' || fail "the long description is indented twice: $description"
  echo "package: $(basename "$deb") Depends: $depends"
}

case $check in
  layout) check_layout ;;
  run) check_run "$@" ;;
  package) check_package ;;
  *) fail "unknown check $check" ;;
esac
