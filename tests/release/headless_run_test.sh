#!/usr/bin/env bash
# The first set-up command without a display: the program runs on a virtual
# display, a screenshot of the main window is written and named, and the
# command ends cleanly.
set -euo pipefail
top=$1
build=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
rm -f "$build/bexil_programmer.png"

output=$(env -u DISPLAY HOME="$home" XDG_DATA_HOME="$home/.local/share" BEXIL_BUILD_DIR="$build" \
    "$top/scripts/run" 2>&1) || { echo "$output"; echo "the command failed"; exit 1; }
echo "$output" | tail -n 3

grep -q "Screenshot of the main window saved to $build/bexil_programmer.png" <<<"$output" \
    || { echo "the command did not say where the screenshot is"; exit 1; }
[[ -s "$build/bexil_programmer.png" ]] || { echo "no screenshot"; exit 1; }

read -r width height deviation < <(convert "$build/bexil_programmer.png" \
    -format "%w %h %[fx:standard_deviation]\n" info:)
echo "screenshot: ${width}x${height}, standard deviation $deviation"
(( width >= 400 && height >= 300 )) || { echo "the screenshot is too small"; exit 1; }
awk -v d="$deviation" 'BEGIN { exit !(d > 0.02) }' || { echo "the screenshot is blank"; exit 1; }
# The program closed itself: no configuration left unwritten.
[[ -f "$home/.bexil_programmer" ]] || { echo "the program did not end cleanly"; exit 1; }
