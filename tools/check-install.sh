#!/usr/bin/env bash
# Checks what a build installs and packages: installs it into a scratch folder, runs the desktop
# entry and AppStream validators, checks the icons, builds the Debian package and compares it with
# the installed tree, and starts the installed program under a private Xvfb.
#   tools/check-install.sh <build folder>
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/private-display.sh
build=$(realpath "${1:?usage: tools/check-install.sh <build folder>}")

app_id=example.vornu.Ordivo
scratch=$(mktemp -d "${TMPDIR:-/tmp}/odv-install.XXXXXX")
xvfb_pid=
program_pid=
cleanup() {
  [ -z "$program_pid" ] || kill -KILL "$program_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "check-install: $*" >&2; exit 1; }

root=$scratch/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr

echo "check-install: installed tree"
expected="bin/ordivo
share/applications/$app_id.desktop
$(for size in 16 32 48 256; do echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"; done)
share/metainfo/$app_id.metainfo.xml"
diff <(echo "$expected" | sort) <(cd "$usr" && find . -type f | sed 's|^\./||' | sort) ||
  fail "the installed files are not the expected ones"
[ -x "$usr/bin/ordivo" ] || fail "bin/ordivo missing or not executable"
file -b "$usr/bin/ordivo" | grep -q '^ELF' || fail "bin/ordivo is not a program"

desktop=$usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
exec_name=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$usr/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', which is not installed in bin/"
[ "$(sed -n 's/^Icon=//p' "$desktop")" = "$app_id" ] || fail "the desktop entry names another icon"
# The "New task" action opens the quick-add window of the installed program.
[ "$(sed -n '/^\[Desktop Action new-task\]/,/^\[/s/^Exec=//p' "$desktop")" = "$exec_name quick-add" ] ||
  fail "the desktop entry has no 'New task' action that runs '$exec_name quick-add'"

for size in 16 32 48 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || fail "no ${size}-pixel icon"
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "$icon is not a ${size}x${size} PNG"
done

metainfo=$usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate-tree --no-net "$root" || fail "AppStream metadata does not validate"
[ "$(xmllint --xpath 'count(//screenshots/screenshot/image)' "$metainfo")" -ge 1 ] || fail "no screenshot in $metainfo"
release=$(xmllint --xpath 'string(//releases/release[1]/@version)' "$metainfo")
# The version the program reports of itself (About box, update check) is project(VERSION ...).
program_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$release" ] && [ "$release" = "$program_version" ] ||
  fail "newest release '$release' in the metadata is not the program's version '$program_version'"

echo "check-install: Debian package"
cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null
deb=$(ls "$scratch"/deb/*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$program_version" ] || fail "package version is not $program_version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6dbus6 libuuid1 libical3 libstdc++6; do
  [[ ",$depends" == *", $library ("* || ",$depends" == *",$library ("* ]] || fail "package does not depend on $library: $depends"
done
diff <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr/||' | sort) \
  <(cd "$usr" && find . -type f | sed 's|^\./||' | sort) || fail "package and installed tree differ"

echo "check-install: starting the installed program"
start_private_display "$scratch" 1024x768x24 || fail "Xvfb did not start"
mkdir -m 0700 "$scratch/home" "$scratch/runtime"
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb "$usr/bin/ordivo" &
program_pid=$!
main_window() { xdotool search --onlyvisible --name "^Ordivo\$" >/dev/null 2>&1; }
poll 150 main_window || fail "the installed program shows no main window"
HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb "$usr/bin/ordivo" quick-add ||
  fail "the desktop entry's action could not reach the installed program"
quick_add_window() { xdotool search --onlyvisible --name "^New Task - Ordivo\$" >/dev/null 2>&1; }
poll 100 quick_add_window || fail "the installed program shows no quick-add window"
task_id=$(env -u DISPLAY HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" "$usr/bin/ordivo" add Check the install) ||
  fail "the installed program's 'add' command failed"
env -u DISPLAY HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" "$usr/bin/ordivo" list | grep -q "^$task_id" ||
  fail "the installed program does not list the task it added"
kill -TERM "$program_pid"
stopped() { ! kill -0 "$program_pid" 2>/dev/null; }
poll 100 stopped || fail "the installed program did not end on SIGTERM"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the installed program ended with $status on SIGTERM"
echo "check-install: all good"
