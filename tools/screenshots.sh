#!/usr/bin/env bash
# Makes the README's screenshots from the running program: a private Xvfb with a compositor (the
# calendar is a translucent window) and a tray, a fresh HOME holding the sample database of
# tools/screenshot-data.py, and xdotool clicks for the second picture. The main window and the
# calendar in the light scheme, then in the dark scheme, then dark at device pixel ratio 2; the dialogs
# (odv_gallery_dialogs) dark and at ratio 2.
#   tools/screenshots.sh [output folder, default docs/screenshots]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/private-display.sh
out=$(realpath -m "${1:-docs/screenshots}")

tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_BUILD_TESTS=OFF -DODV_BUILD_GALLERY=ON >/dev/null
cmake --build build/release -j "$(nproc)" --target ordivo odv_gallery_dialogs
program=$PWD/build/release/app/ordivo
gallery=$PWD/build/release/tools/gallery-dialogs/odv_gallery_dialogs

scratch=$(mktemp -d "${TMPDIR:-/tmp}/odv-shots.XXXXXX")
pids=()
cleanup() {
  # The program first, and waited for: it removes its lock file from the scratch HOME on the way out.
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do
    kill "${pids[k]}" 2>/dev/null || true
    wait "${pids[k]}" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "screenshots: $*" >&2; exit 1; }

xvfb_pid=
# Room for the window at ratio 2.
start_private_display "$scratch" 2000x1200x24 || fail "Xvfb did not start"
pids+=("$xvfb_pid")
xcompmgr >/dev/null 2>&1 &
pids+=($!)
# A tray, as most desktops have: without one the tool bar ends in a menu button.
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)

frame_x=40 frame_y=40 frame_w=860 frame_h=500
mkdir -p "$out"
find_window() { window=$(xdotool search --onlyvisible --name '^Ordivo$' 2>/dev/null | head -1); [ -n "$window" ]; }
calendar_shown() { [ "$(xdotool search --onlyvisible --name '^ordivo$' 2>/dev/null | wc -l)" -ge 1 ]; }

# shoot SUFFIX SCHEME SCALE: the Inbox, then the first task edited with its calendar open.
shoot() {
  local suffix=$1 scheme=$2 scale=$3
  local home=$scratch/home$suffix
  local data="$home/.Ordivo/User Data"
  mkdir -p "$data"
  python3 tools/screenshot-data.py "$data/database.xml"
  cat >"$data/settings.ini" <<EOF
[General]
general.main_window_frame=@Rect($frame_x $frame_y $frame_w $frame_h)
general.group_panel_width=200
general.ui_language=en_US
general.color_scheme=$scheme
version=0.2.482
EOF
  HOME=$home XDG_RUNTIME_DIR=$scratch/runtime LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" &
  local program_pid=$!
  pids+=("$program_pid")
  poll 150 find_window || fail "no main window"
  # Let the first paint and the group counters settle.
  sleep 1
  import -window "$window" "$out/tasks$suffix.png"

  # Edit the first task of the Inbox, then click its due date: the calendar opens below it.
  xdotool mousemove --window "$window" $((330 * scale)) $((19 * scale)) click --repeat 2 --delay 80 1
  sleep 0.5
  xdotool mousemove --window "$window" $((270 * scale)) $((78 * scale)) click 1
  poll 50 calendar_shown || fail "the calendar did not open"
  sleep 0.5
  import -window root -crop "$((frame_w * scale))x$((frame_h * scale))+$((frame_x * scale))+$((frame_y * scale))" \
    +repage "$out/due-date$suffix.png"
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  unset 'pids[${#pids[@]}-1]'
}

mkdir -m 0700 "$scratch/runtime"
shoot "" system 1
shoot -dark dark 1
shoot -dark-2x dark 2

# The dialogs: dark, and light at ratio 2.
dialogs=$scratch/dialogs
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb "$gallery" "$dialogs-dark" dark >/dev/null
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 "$gallery" "$dialogs-2x" >/dev/null
cp "$dialogs-dark/about.png" "$out/about-dark.png"
cp "$dialogs-dark/export.png" "$out/export-dark.png"
cp "$dialogs-2x/about.png" "$out/about-2x.png"
echo "screenshots: written to $out"
