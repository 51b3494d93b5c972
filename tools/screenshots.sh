#!/usr/bin/env bash
# Makes the README's screenshots from the running program: a private Xvfb with a compositor (the
# calendar is a translucent window) and a tray, a fresh HOME holding the sample database of
# tools/screenshot-data.py, and xdotool clicks for the second picture.
#   tools/screenshots.sh [output folder, default docs/screenshots]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/private-display.sh
out=$(realpath -m "${1:-docs/screenshots}")

tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DODV_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target ordivo
program=$PWD/build/release/app/ordivo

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
start_private_display "$scratch" 1280x800x24 || fail "Xvfb did not start"
pids+=("$xvfb_pid")
xcompmgr >/dev/null 2>&1 &
pids+=($!)
# A tray, as most desktops have: without one the tool bar ends in a menu button.
trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)

data="$scratch/home/.Ordivo/User Data"
mkdir -p "$data" && mkdir -m 0700 "$scratch/runtime"
python3 tools/screenshot-data.py "$data/database.xml"
frame_x=40 frame_y=40 frame_w=860 frame_h=500
cat >"$data/settings.ini" <<EOF
[General]
general.main_window_frame=@Rect($frame_x $frame_y $frame_w $frame_h)
general.group_panel_width=200
general.ui_language=en_US
version=0.2.482
EOF

HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb "$program" &
pids+=($!)
find_window() { window=$(xdotool search --onlyvisible --name '^Ordivo$' 2>/dev/null | head -1); [ -n "$window" ]; }
poll 150 find_window || fail "no main window"
# Let the first paint and the group counters settle.
sleep 1
mkdir -p "$out"
import -window "$window" "$out/tasks.png"

# Edit the first task of the Inbox, then click its due date: the calendar opens below it.
xdotool mousemove --window "$window" 330 19 click --repeat 2 --delay 80 1
sleep 0.5
xdotool mousemove --window "$window" 270 78 click 1
calendar_shown() { [ "$(xdotool search --onlyvisible --name '^ordivo$' 2>/dev/null | wc -l)" -ge 1 ]; }
poll 50 calendar_shown || fail "the calendar did not open"
sleep 0.5
import -window root -crop "${frame_w}x${frame_h}+${frame_x}+${frame_y}" +repage "$out/due-date.png"
echo "screenshots: written to $out"
