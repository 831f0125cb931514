#!/usr/bin/env bash
# cmake --install of the release build into a fresh prefix: the usual places,
# and installed programs that find the driver library in lib/bexil.
set -uo pipefail
release=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

cmake --install "$release" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for file in bin/bexil bin/bexil_programmer bin/bexil_dll_example lib/bexil/libbexil.so \
    share/man/man1/bexil.1 share/bash-completion/completions/bexil share/applications/bexil_programmer.desktop \
    share/icons/hicolor/48x48/apps/bexil_programmer.png share/icons/hicolor/128x128/apps/bexil_programmer.png; do
    [[ -f "$prefix/$file" ]] || fail "$file was not installed"
done
[[ ! -e "$prefix/bin/libbexil.so" ]] || fail "the library was installed among the programs"
desktop-file-validate "$prefix/share/applications/bexil_programmer.desktop" || fail "the desktop entry"
warnings=$(groff -man -ww -z "$prefix/share/man/man1/bexil.1" 2>&1)
[[ -z $warnings ]] || fail "the man page: $warnings"
sed -n '/^\.\\" chips: begin/,/^\.\\" chips: end/p' "$prefix/share/man/man1/bexil.1" | sed '1,2d;$d' | sed '$d' >"$work/manual"
"$prefix/bin/bexil" chips >"$work/chips" || fail "the installed bexil cannot list its chips"
cmp -s "$work/manual" "$work/chips" || fail "the installed man page lists other chips than the installed bexil"
identify -format '%wx%h' "$prefix/share/icons/hicolor/48x48/apps/bexil_programmer.png" | grep -qx 48x48 ||
    fail "the 48x48 icon"

# The installed programs bind the installed library, from any working directory.
printf '[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n' >"$work/bench.ini"
python3 -c "import sys; sys.stdout.buffer.write(bytes(range(256)))" >"$work/chip.bin"
export BEXIL_BENCH=$work/bench.ini
cd "$work"
[[ $("$prefix/bin/bexil" list) == 00A1B2 ]] || fail "the installed bexil does not list the box"
"$prefix/bin/bexil" read 24LC02 "$work/read.bin" || fail "the installed bexil cannot read"
cmp -s "$work/read.bin" "$work/chip.bin" || fail "the installed bexil read other bytes"
ldd "$prefix/bin/bexil_dll_example" >"$work/panel.needs"
grep -q "=> $prefix/bin/../lib/bexil/libbexil.so" "$work/panel.needs" ||
    fail "the installed test panel does not link lib/bexil/libbexil.so"
bash "$here/program_exits_cleanly.sh" "$prefix/bin" || fail "the installed bexil_programmer"

[[ $failures -eq 0 ]] || exit 1
echo "installed into $prefix and ran"
