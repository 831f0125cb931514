#!/usr/bin/env bash
# The program copied into a folder of its own, beside a driver library that
# lacks one command: it binds that library (not the one in the build folder),
# says it cannot load it, and ends with exit code 1 when the box is confirmed.
set -euo pipefail
build=$1
program=$2
stubs=$3
work=$(mktemp -d)
xvfb_pid=""
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

mkdir "$work/moved" "$work/home"
cp "$program" "$work/moved/bexil_programmer"
cp "$stubs/libstub_without_qdelay_ns.so" "$work/moved/libbexil.so"
# A complete library in the working directory must not be taken instead.
cp "$build/libbexil.so" "$work/home/libbexil.so"

source "$(dirname "$0")/../../scripts/private-display.bash"
start_private_display "$work" 1024x768x24
xvfb_pid=$private_display_pid
export HOME="$work/home"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/../lsan.supp:print_suppressions=0"

cd "$work/home"
"$work/moved/bexil_programmer" >"$work/log" 2>&1 &
pid=$!
# Expected: the toolkit's error box naming the missing command, then the
# program's own box. Confirm every box until the program ends.
boxes=0
while kill -0 "$pid" 2>/dev/null && (( boxes < 5 )); do
    box=$(timeout 20 xdotool search --sync --onlyvisible --name "." | head -n 1) || break
    [[ -n "$box" ]] || break
    boxes=$((boxes + 1))
    sleep 0.5
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 30); do
        xdotool search --onlyvisible --name "." 2>/dev/null | grep -qx "$box" || break
        sleep 0.1
    done
done
status=0
wait "$pid" || status=$?
echo "boxes $boxes, exit code $status"
[[ $status -eq 1 ]] || { cat "$work/log"; echo "expected exit code 1"; exit 1; }
[[ $boxes -eq 2 ]] || { echo "expected two boxes"; exit 1; }
[[ ! -e "$work/home/.bexil_programmer" ]] || { echo "the configuration was written"; exit 1; }
