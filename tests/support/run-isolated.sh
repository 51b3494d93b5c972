#!/usr/bin/env bash
# Runs one test binary with a fresh HOME and runtime folder, removed afterwards.
set -u
scratch=$(mktemp -d "${TMPDIR:-/tmp}/odv-test.XXXXXX")
mkdir -m 0700 "$scratch/home" "$scratch/runtime"
trap 'rm -rf "$scratch"' EXIT
HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" "$@"
