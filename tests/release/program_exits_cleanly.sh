#!/usr/bin/env bash
# The release bexil_programmer as a user starts it: on a bench, closed with
# Alt+X, it ends with exit code 0, prints nothing, and has written its /Main/
# keys.
set -euo pipefail
build=$1
work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/../../scripts/private-display.bash"
start_private_display "$work"
xvfb_pid=$private_display_pid

mkdir "$work/home"
printf '[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n' >"$work/bench.ini"
export HOME="$work/home" BEXIL_BENCH="$work/bench.ini" NO_AT_BRIDGE=1
unset LSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS

"$build/bexil_programmer" >"$work/output" 2>&1 &
program_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Bexil Programmer Demo$' | head -n 1) || true
[[ -n "$window" ]] || { cat "$work/output"; echo "the main window did not appear"; exit 1; }
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+x

# Waits as long as it takes (ctest's time-out ends a program that never goes).
status=0
wait "$program_pid" || status=$?
program_pid=""
echo "exit code $status"
[[ -s "$work/output" ]] && { echo "the program printed:"; cat "$work/output"; exit 1; }
[[ $status -eq 0 ]] || exit 1
config="$work/home/.bexil_programmer"
[[ -f "$config" ]] || { echo "no configuration written"; exit 1; }
for key in Device ProgrammerSN PositionX PositionY Width Height; do
    awk -v key="$key" '/^\[/ { main = ($0 == "[Main]") } main && index($0, key "=") == 1 { found = 1 }
        END { exit !found }' "$config" || { cat "$config"; echo "no /Main/$key"; exit 1; }
done
echo "the configuration holds the /Main/ keys"
