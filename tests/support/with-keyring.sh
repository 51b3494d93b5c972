#!/usr/bin/env bash
# Runs a command with a secret service of its own: a gnome-keyring on the session bus the caller
# started (dbus-run-session), its login keyring made and unlocked in the test's own HOME.
set -eu
variables=$(printf '%s' odv-test-keyring | gnome-keyring-daemon --unlock --components=secrets)
# It prints the variables its clients need (none for the secrets alone, in some versions).
if [ -n "$variables" ]; then
  while IFS= read -r line; do export "$line"; done <<<"$variables"
fi
exec "$@"
