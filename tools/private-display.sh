# Sourced by tools that drive the program on a private X server.

# Waits up to $1 tenths of a second for the command after it to succeed.
poll() {
  local tenths=$1; shift
  for ((i = 0; i < tenths; i++)); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Starts Xvfb on a free display, exports DISPLAY and sets xvfb_pid: $1 a scratch folder, $2 the screen size.
start_private_display() {
  local scratch=$1 size=$2
  exec 3>"$scratch/display"
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  poll 100 test -s "$scratch/display" || return 1
  DISPLAY=:$(cat "$scratch/display")
  export DISPLAY
}
