#!/usr/bin/env bash
# bexil on several boxes at once (a gang) and on a production line, driven
# as a user drives it, on a temporary bench: bexil_gang_test.sh PROGRAM CASE.
# The driver library lies beside PROGRAM; the cases are the functions below.
set -uo pipefail
program=$1
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0"
export HOME=$work XDG_DATA_HOME=$work/data
cd "$work"

source "$here/bexil_test_helpers.sh"
# check_json FILE PYTHON: runs PYTHON with `lines`, the JSON objects of
# FILE, and `crc`, the CRC-32 of img.bin as bexil prints it; it fails the
# case by raising.
check_json() {
    python3 - "$1" "$2" <<'PY' || fail "$1: its JSON is not as expected"
import json, sys, zlib
lines = [json.loads(line) for line in open(sys.argv[1])]
crc = "%08X" % zlib.crc32(open("img.bin", "rb").read())
try:
    exec(sys.argv[2])
except AssertionError as error:
    print("  ", error, *lines, sep="\n  ")
    raise
PY
}
# The row of the summary table for a box.
row() {  # SERIAL
    grep "^$1 " out
}

# Eight boxes written with one command; one is unplugged in the middle of
# its write. The other seven are written whole and say so; the eighth says
# why not, in the table, in the JSON and in the exit code.
case_eight_boxes() {
    local text="" serial
    for serial in 1 2 3 4 5 6 7 8; do
        text+="[box 00000$serial]\nchip = 24LC02\nimage = chip$serial.bin\n"
        [[ $serial -eq 5 ]] && text+="unplug_after = 300\n"
    done
    bench "$text"
    pattern 256 1 img.bin
    expect_exit 1 --all write 24LC02 img.bin
    for serial in 1 2 3 4 6 7 8; do
        same_bytes chip$serial.bin img.bin
        row 00000$serial | grep -qE "^00000$serial +24LC02 +write +256 +[0-9.]+ +[0-9A-F]{8} +done$" ||
            fail "box $serial: no row that says done"
    done
    cmp -s chip5.bin img.bin && fail "the unplugged box holds the whole image"
    row 000005 | grep -qF "failed: write 24LC02 failed: the box stopped answering; the chip is partly programmed" ||
        { fail "box 5: no row with the cause"; cat out; }
    expect_in out "7 of 8 boxes done."
    expect_in err "bexil: 000005: write 24LC02 failed: the box stopped answering"
    [[ $(grep -c "^bexil: " err) -eq 1 ]] || fail "more than the unplugged box's line on standard error"

    # The same as JSON, with the boxes named one by one; the step log of
    # each box carries its serial number.
    pattern 256 2 img.bin
    expect_exit 1 -v --json -p 1,2,3,4 -p 5 -p 6,7,8 write 24LC02 img.bin
    check_json out '
assert len(lines) == 8
assert sorted(l["serial"] for l in lines) == ["00000%d" % i for i in range(1, 9)]
for l in lines:
    assert list(l) == ["serial", "chip", "action", "result", "cause", "seconds", "bytes", "crc32", "differences"]
    assert (l["chip"], l["action"], l["bytes"], l["crc32"], l["differences"]) == ("24LC02", "write", 256, crc, 0)
    assert isinstance(l["seconds"], float) and l["seconds"] >= 0
    failed = l["serial"] == "000005"
    assert l["result"] == ("failed" if failed else "done"), l
    assert (l["cause"] is None) != failed, l
    assert not failed or l["cause"].startswith("write 24LC02 failed: the box stopped answering")
'
    grep -vE '^(0000[0-9]{2}: [0-9]{2}:[0-9]{2}:[0-9]{2} |bexil: 00000[1-8]: )' err && fail "a line without its box"
    for serial in 1 2 3 4 6 7 8; do
        same_bytes chip$serial.bin img.bin
        grep -qE "^00000$serial: [0-9:]{8} Verification OK\.$" err || fail "box $serial: no log line"
    done
}

# The ways of naming boxes and asking for JSON, and what is refused.
case_options() {
    bench "[box 000001]\nchip = 24LC02\nimage = a.bin\n[box 000002]\nchip = 24LC02\nimage = b.bin\n[box 000003]\nchip = DS18B20\ntemperature = 21.5\n"
    pattern 256 1 img.bin
    pattern 256 1 a.bin
    pattern 256 2 b.bin
    # One box with --json: one object, with the differences a verification found.
    expect_exit 1 -p 2 --json verify 24LC02 img.bin
    check_json out '
assert len(lines) == 1
l = lines[0]
assert (l["serial"], l["action"], l["result"], l["crc32"]) == ("000002", "verify", "failed", crc), l
assert l["differences"] == 256 and l["cause"] == "verify 24LC02 failed: 256 bytes of the chip differ from img.bin", l
'
    expect_exit 0 -p 3 --json temperature
    check_json out 'assert lines[0]["degrees"] == 21.5 and lines[0]["crc32"] is None and lines[0]["result"] == "done"'
    # A box that is not there fails its own row only.
    expect_exit 1 -p 1,99 verify 24LC02 img.bin
    row 000001 | grep -q " done$" || fail "box 1 is not done"
    row 000099 | grep -qF "failed: no such box is connected" || { fail "box 99 lacks its cause"; cat out; }
    expect_exit 0 --all list
    printf '000001\n000002\n000003\n' >expected
    same_bytes out expected
    expect_exit 0 -p 1 -p 2 write 24LC02 img.bin
    same_bytes b.bin img.bin
    expect_in out "2 of 2 boxes done."
    local usage
    while IFS='|' read -r usage message; do
        # shellcheck disable=SC2086
        expect_exit 2 $usage
        expect_in err "bexil: $message"
    done <<'TABLE'
--all -p 1 write 24LC02 img.bin|--all and -p: choose the boxes one way
-p 1,2,1 write 24LC02 img.bin|-p 1: that box is named twice
-p 1,2 read 24LC02 x.bin|read takes one box: several would share its output
--all temperature|temperature takes one box
--json list|--json reports actions
production write 24LC02 img.bin --count 0|--count 0: a number of boards, 1 or more
production|A subcommand is required
write 24LC02 img.bin --count 3|The following arguments were not expected: 3 --count
TABLE
    bench ""
    expect_exit 1 --all verify 24LC02 img.bin
    expect_in err "bexil: no box is connected"
}

# The production line: boards written when their box's GO button is
# pressed (on the box's virtual clock), each board reported, the LED
# showing its result. One box's chip has a stuck bit and fails every
# board; another is unplugged while it waits for its second press; the
# first goes on to its three boards.
case_production() {
    bench "[box 00000A]\nchip = 24LC02\nimage = a.bin\ngo_presses = 0.5, 3, 6\n[box 00000B]\nchip = 24LC02\nimage = b.bin\ngo_presses = 1, 2, 4\nstuck_bits = 0x00:0x01\n[box 00000C]\nchip = 24LC02\nimage = c.bin\ngo_presses = 0.5, 100\nunplug_after = 3000\n"
    pattern 256 1 img.bin
    expect_exit 1 --json production write 24LC02 img.bin --all --count 3
    check_json out '
boards = [l for l in lines if l["action"] == "write"]
ends = {l["serial"]: l for l in lines if l["action"] == "production"}
assert [(l["board"], l["result"]) for l in boards if l["serial"] == "00000A"] == [(1, "done"), (2, "done"), (3, "done")]
assert [(l["board"], l["result"]) for l in boards if l["serial"] == "00000B"] == [(1, "failed"), (2, "failed"), (3, "failed")]
assert [(l["board"], l["result"]) for l in boards if l["serial"] == "00000C"] == [(1, "done")]
for l in boards:
    assert l["differences"] == (1 if l["serial"] == "00000B" else 0) and l["crc32"] == crc, l
    assert l["serial"] != "00000B" or l["cause"] == "write 24LC02 failed: 1 byte of the chip differs from img.bin", l
assert (ends["00000A"]["result"], ends["00000A"]["passed"], ends["00000A"]["failed"]) == ("done", 3, 0)
assert (ends["00000B"]["result"], ends["00000B"]["passed"], ends["00000B"]["failed"]) == ("failed", 0, 3)
assert (ends["00000C"]["result"], ends["00000C"]["passed"], ends["00000C"]["failed"]) == ("failed", 1, 0)
assert ends["00000C"]["cause"] == "the box was disconnected while waiting for GO", ends["00000C"]
assert ends["00000B"]["cause"].startswith("write 24LC02 failed: 1 byte"), ends["00000B"]
'
    same_bytes a.bin img.bin
    same_bytes c.bin img.bin
    expect_in err "bexil: 00000C: production stopped: the box was disconnected while waiting for GO"
    expect_in err "00000B:   address 0x00: expected 0x1F, read 0x1E"

    # The same line read by people: a line per board, then the table; the
    # step log shows the LED.
    expect_exit 1 -v production write 24LC02 img.bin -p A -p B --count 2
    expect_in out "00000A  board 2  passed"
    expect_in out "00000B  board 1  failed"
    row 00000A | grep -qE " 2 passed, 0 failed$" || { fail "box A's row"; cat out; }
    row 00000B | grep -qF " 0 passed, 2 failed: write 24LC02 failed: 1 byte of the chip differs from img.bin" ||
        { fail "box B's row"; cat out; }
    expect_in out "2 boards passed, 2 failed, on 2 boxes."
    grep -qE "^00000A: [0-9:]{8} The last board passed: LED 1\.$" err || fail "box A's LED"
    grep -qE "^00000B: [0-9:]{8} The last board failed: LED 2\.$" err || fail "box B's LED"
    grep -qE "^00000A: [0-9:]{8} GO button pressed\.$" err || fail "box A's press"

    # One box alone, all its boards good: exit code 0.
    expect_exit 0 -p A production write 24LC02 img.bin --count 3
    row 00000A | grep -qE " 3 passed, 0 failed$" || { fail "box A alone"; cat out; }
}

# A production line runs until SIGTERM; the boards it did are counted and
# each box ends as it was asked to. Ctrl+C stops every box of a gang in the
# middle of its write. Both benches run in real time, so the boxes wait
# while the signal is sent.
case_stop() {
    bench "[bench]\nrealtime = true\n[box 00000A]\nchip = 24LC02\nimage = a.bin\ngo_presses = 0.2\n[box 00000B]\nchip = 24LC02\nimage = b.bin\ngo_presses = 0.3\n"
    pattern 256 1 img.bin
    # Emptied before the start: the files of the round before must not answer the wait.
    : >out
    : >err
    "$program" --json production write 24LC02 img.bin --all >out 2>err &
    local pid=$!
    wait_for $pid count_is 2 out '"board"'
    [[ $(grep -c '"board"' out) -eq 2 ]] || fail "the two boards were not written"
    kill -TERM $pid
    wait $pid
    local status=$?
    [[ $status -eq 0 ]] || { fail "production stopped by SIGTERM ended with $status"; cat err; }
    check_json out '
ends = [l for l in lines if l["action"] == "production"]
assert sorted((l["serial"], l["result"], l["passed"], l["failed"]) for l in ends) == [
    ("00000A", "done", 1, 0), ("00000B", "done", 1, 0)], ends
'

    # Two blank flashes: programming their 4096 pages takes seconds.
    bench "[bench]\nrealtime = true\n[box 00000A]\nchip = M25P80\n[box 00000B]\nchip = M25P80\n"
    pattern 1048576 2 img.bin
    set -m
    # Emptied before the start: the files of the round before must not answer the wait.
    : >out
    : >err
    "$program" -v -p A,B write M25P80 img.bin >out 2>err &
    pid=$!
    wait_for $pid count_is 2 err 'Programming 4096 pages'
    kill -INT $pid
    wait $pid
    status=$?
    set +m
    [[ $status -eq 1 ]] || { fail "a gang stopped by Ctrl+C ended with $status"; cat err; }
    local serial
    for serial in 00000A 00000B; do
        row $serial | grep -qF "cancelled: write M25P80 cancelled after" || { fail "$serial was not cancelled"; cat out; }
        expect_in err "bexil: $serial: write M25P80 cancelled after"
        grep -qE "^$serial: [0-9:]{8} CLOSE_OK$" err || fail "$serial: the box was not closed"
    done
}

# A worker that dies (here killed outright) fails its own box only; the
# other box goes on to the end of its write.
case_worker_killed() {
    bench "[bench]\nrealtime = true\n[box 00000A]\nchip = M25P80\nimage = a.bin\n[box 00000B]\nchip = M25P80\nimage = b.bin\n"
    pattern 1048576 3 img.bin
    local json pid status worker
    for json in "" --json; do
        rm -f a.bin b.bin  # blank chips: programming them takes seconds
        # Emptied before the start: the files of the round before must not answer the wait.
        : >out
        : >err
        # shellcheck disable=SC2086
        "$program" -v $json --all write M25P80 img.bin >out 2>err &
        pid=$!
        wait_for $pid count_is 2 err 'Programming 4096 pages'
        worker=$(pgrep -P $pid -f -- "--gang-worker 00000A")
        [[ -n $worker ]] || fail "no worker for box A"
        kill -KILL $worker
        wait $pid
        status=$?
        [[ $status -eq 1 ]] || { fail "the gang ended with $status"; cat err; }
        same_bytes b.bin img.bin
        [[ -n $json ]] && continue
        row 00000A | grep -qF "failed: the worker was ended by signal Killed" || { fail "box A's row"; cat out; }
        row 00000B | grep -qE " done$" || { fail "box B's row"; cat out; }
    done
    check_json out '
assert sorted((l["serial"], l["result"], l["cause"]) for l in lines) == [
    ("00000A", "failed", "the worker was ended by signal Killed"), ("00000B", "done", None)], lines
'
}

"case_$case_name"
if [[ $failures -ne 0 ]]; then
    echo "$case_name: $failures failed"
    exit 1
fi
echo "$case_name: passed"
