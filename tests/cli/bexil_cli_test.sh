#!/usr/bin/env bash
# bexil, the command-line programmer, driven as a user drives it, on a
# temporary bench: bexil_cli_test.sh PROGRAM CASE. The driver library lies
# beside PROGRAM; the cases are the functions below.
set -uo pipefail
program=$1
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
library=$(dirname "$program")/libbexil.so
work=$(mktemp -d)
holder_pid=""
cleanup() {
    [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0"
export HOME=$work XDG_DATA_HOME=$work/data
cd "$work"

source "$here/bexil_test_helpers.sh"
# The Intel HEX file as srecord reads it, in binary.
hex_to_binary() {  # HEX BIN
    srec_cat "$1" -intel -o "$2" -binary || fail "srec_cat cannot read $1"
}

size_of() {
    case $1 in
    24LC02) echo 256 ;;
    93LC46B) echo 128 ;;
    M25P80) echo 1048576 ;;
    esac
}

# Every memory chip read into .bin and .hex files that hold the chip's bytes,
# written from both, and verified against both.
case_memory_chips() {
    local chip serial=1 size
    local text=""
    for chip in 24LC02 93LC46B M25P80; do
        text+="[box 00000$serial]\nchip = $chip\nimage = $chip.bin\n"
        serial=$((serial + 1))
    done
    bench "$text"
    serial=1
    for chip in 24LC02 93LC46B M25P80; do
        size=$(size_of $chip)
        pattern "$size" "$serial" "$chip.bin"
        expect_exit 0 -p 00000$serial read "$chip" read.bin
        same_bytes read.bin "$chip.bin"
        expect_exit 0 -p $serial read "${chip,,}" read.hex
        head -c 1 read.hex | grep -q : || fail "$chip: read.hex is no Intel HEX file"
        grep -qv $'\r$' read.hex && fail "$chip: read.hex has a line without CR LF"
        tail -n 1 read.hex | grep -qx $':00000001FF\r' || fail "$chip: read.hex lacks its end record"
        hex_to_binary read.hex hex.bin
        same_bytes hex.bin "$chip.bin"
        expect_exit 0 -p $serial verify "$chip" read.bin
        expect_exit 0 -p $serial verify "$chip" read.hex
        expect_empty err
        pattern "$size" $((serial + 10)) new.bin
        expect_exit 0 -p $serial write "$chip" new.bin
        same_bytes "$chip.bin" new.bin
        pattern "$size" $((serial + 20)) other.bin
        srec_cat other.bin -binary -o other.hex -intel -output_block_size=16 || fail "srec_cat"
        expect_exit 0 -p $serial write "$chip" other.hex --no-verify
        same_bytes "$chip.bin" other.bin
        expect_exit 0 -p $serial verify "$chip" other.bin
        serial=$((serial + 1))
    done
}

# Files named outside ASCII are the files of those names, in the C locale
# as in a UTF-8 one, and messages name them as given.
case_file_names() {
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n"
    pattern 256 3 chip.bin
    local locale name
    for locale in C C.UTF-8; do
        for name in "Größe $locale.bin" "测试 $locale.hex" "ü $locale.s19"; do
            LC_ALL=$locale expect_exit 0 read 24LC02 "$name"
            [[ -f "$name" ]] || fail "$locale: no file '$name'"
            LC_ALL=$locale expect_exit 0 verify 24LC02 "$name"
            LC_ALL=$locale expect_exit 0 write 24LC02 "$name"
        done
        LC_ALL=$locale expect_exit 1 verify 24LC02 "fehlt $locale.bin"
        expect_in err "bexil: 00A1B2: cannot read fehlt $locale.bin: No such file or directory"
        LC_ALL=$locale expect_exit 1 read 24LC02 "kein Ordner/ü.bin"
        expect_in err "cannot write kein Ordner/ü.bin: the folder kein Ordner: No such file or directory"
    done
    same_bytes "Größe C.bin" chip.bin
}

# The flash erased whole; a missing or protected flash fails every action
# with what the chip answered.
case_flash_erase() {
    bench "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n[box 000002]\nchip = none\n[box 000003]\nchip = M25P80\nimage = locked.bin\nstatus_register = 0x04\n"
    pattern 1048576 5 chip.bin
    cp chip.bin locked.bin
    cp chip.bin before.bin
    python3 -c "import sys; sys.stdout.buffer.write(b'\xff' * 1048576)" >blank.bin
    expect_exit 0 erase m25p80
    expect_empty err
    same_bytes chip.bin blank.bin
    expect_exit 0 read M25P80 read.bin
    same_bytes read.bin blank.bin
    local action
    for action in "erase M25P80" "write M25P80 before.bin" "verify M25P80 before.bin" "read M25P80 x.bin"; do
        # shellcheck disable=SC2086
        expect_exit 1 -p 2 $action
        expect_in err "bexil: 000002: ${action%% *} M25P80 failed: no M25P80 found: identification 00 00 00"
    done
    [[ -e x.bin ]] && fail "a failed read wrote x.bin"
    expect_exit 1 -p 3 erase M25P80
    expect_in err "bexil: 000003: erase M25P80 failed: the M25P80 is write-protected from address 0x0F0000 (status register 0x04)"
    same_bytes locked.bin before.bin
    expect_exit 2 erase 93LC46B
    expect_in err "the 93LC46B has no erase: write it instead"
}

case_list_and_temperature() {
    bench "[box 00A1B2]\nchip = 24LC02\n[box 18B020]\nchip = DS18B20\ntemperature = -10.125\n[box 7FFFFFFF]\nchip = DS18B20\nparasite = true\ntemperature = 21.5\n[box 000042]\nchip = none\n"
    expect_exit 0 list
    printf '00A1B2\n18B020\n7FFFFFFF\n000042\n' >expected
    same_bytes out expected
    expect_empty err
    expect_exit 0 -p 18B020 temperature
    echo "-10.1" >expected
    same_bytes out expected
    expect_exit 0 temperature -p 7fffffff
    echo "21.5" >expected
    same_bytes out expected
    # The default box holds the EEPROM: no thermometer answers there.
    expect_exit 1 temperature
    expect_in err "bexil: 00A1B2: temperature failed: no thermometer answered on the 1-Wire bus"
    expect_empty out
    expect_exit 1 -p 42 temperature
    expect_exit 1 -p 123456 temperature
    expect_in err "bexil: 123456: no such box is connected ('bexil list' shows the boxes)"

    # Every thermometer row, named or found by its family code (the printed
    # line may be a pattern); its degrees at its own resolution (the
    # DS18S20's from COUNT_REMAIN); a chip that is no thermometer, or another
    # thermometer than the one named, refused.
    bench "[box 000010]\nchip = DS18S20\ntemperature = 21.4375\n[box 000022]\nchip = DS1822\ntemperature = -0.5625\n[box 000028]\nchip = DS18B20\ntemperature = 85\n[box 000001]\nchip = M25P80\n"
    local box arguments status printed message
    while IFS='|' read -r box arguments status printed message; do
        # shellcheck disable=SC2086
        expect_exit "$status" -p "$box" temperature $arguments
        # shellcheck disable=SC2053
        [[ $(cat out) == $printed ]] || fail "temperature $arguments on $box printed '$(cat out)'"
        if [[ -z $message ]]; then expect_empty err; else expect_in err "$message"; fi
    done <<'TABLE'
000010||0|21.4|
000010|ds18s20 --json|0|{"serial":"000010","chip":"DS18S20","action":"temperature","result":"done",*"degrees":21.4375}|
000022|auto|0|-0.6|
000022|--chip DS1822 --json|0|{"serial":"000022","chip":"DS1822","action":"temperature","result":"done",*"degrees":-0.5625}|
000028||0|85.0|
000028|DS1822|1||bexil: 000028: temperature failed: the thermometer on the bus is a DS18B20 (family code 0x28), not a DS1822
000001||1||bexil: 000001: auto: the M25P80 is no thermometer: temperature reads the DS18S20, DS1822 or DS18B20
000001|M25P80|2||bexil: the M25P80 is no thermometer: temperature reads the DS18S20, DS1822 or DS18B20
000001|DS18B21|2||bexil: unknown chip 'DS18B21': 'bexil chips' lists the chips
TABLE

    bench ""
    expect_exit 0 list
    expect_empty out
    expect_exit 1 temperature
    expect_in err "bexil: no box is connected"
}

case_exit_codes() {
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n"
    pattern 256 1 chip.bin
    pattern 100 2 short.bin
    local usage
    for usage in "" "read" "read 24LC02" "read 24C02 x.bin" "read DS18B20 x.bin" "erase 24LC02" \
        "read 24LC02 x.bin --voltage 5.6" "read 24LC02 x.bin --voltage 2,49" "read 24LC02 x.bin --voltage abc" \
        "read 24LC02 x.bin --read-voltage 3.3" "read 93LC46B x.bin --voltage 3.3" "verify 24LC02 x.bin --no-verify" \
        "-p 80000000 list" "-p -1 list" "--colour list" "temperature extra"; do
        # shellcheck disable=SC2086
        expect_exit 2 $usage
        expect_in err "Run 'bexil --help'"
        [[ $(grep -c . err) -eq 2 ]] || fail "bexil $usage: more than one line about it"
    done
    expect_exit 1 write 24LC02 missing.bin
    expect_in err "bexil: 00A1B2: cannot read missing.bin"
    expect_exit 1 write 24LC02 short.bin
    expect_in err "bexil: 00A1B2: short.bin is too short for the 24LC02: 100 bytes, 256 needed"
    expect_exit 1 verify 24LC02 missing.hex
    expect_exit 1 read 24LC02 no/folder/x.bin
    expect_in err "bexil: 00A1B2: cannot write no/folder/x.bin: the folder no/folder: No such file or directory"
    expect_exit 1 -p 00A1B3 read 24LC02 x.bin
    expect_in err "bexil: 00A1B3: no such box is connected"
    # Supplies the chip takes: a decimal comma, a unit; a weak box fails the read.
    expect_exit 0 read 24LC02 x.bin --voltage "4,5 V"
    same_bytes x.bin chip.bin
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\nvdd_max_mv = 3000\n"
    expect_exit 1 read 24LC02 y.bin
    expect_in err "bexil: 00A1B2: read 24LC02 failed: the box could not supply the chip with 3.3 V (POWERON_WRONG_LEVEL)"
    expect_exit 0 read 24LC02 y.bin --voltage 2.5
    # The write's own failure, not a verification of what it did not write.
    local lowSupply="write 24LC02 failed: the box could not supply the chip with 3.3 V (POWERON_WRONG_LEVEL); the chip was not changed"
    expect_exit 1 write 24LC02 chip.bin --no-verify
    expect_in err "bexil: 00A1B2: $lowSupply"
    expect_exit 1 -p 00A1B2 write 24LC02 chip.bin
    expect_in err "bexil: 00A1B2: $lowSupply"
}

# The first ten differing addresses, then how many more.
case_verify_difference() {
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n[box 93C46B]\nchip = 93LC46B\nimage = words.bin\n"
    pattern 256 3 chip.bin
    cp chip.bin before.bin
    python3 -c "import sys; b = bytearray(open('chip.bin','rb').read()); \
[b.__setitem__(a, b[a] ^ 0xFF) for a in range(0x10, 0x1D)]; open('other.bin','wb').write(b)"
    expect_exit 1 verify 24LC02 other.bin
    expect_in err "bexil: 00A1B2: verify 24LC02 failed: 13 bytes of the chip differ from other.bin"
    [[ $(grep -c "^  address 0x" err) -eq 10 ]] || { fail "not ten addresses"; cat err; }
    expect_in err "  address 0x10: expected 0x$(od -An -tx1 -j16 -N1 other.bin | tr -d ' ' | tr a-f A-F), read 0x$(od -An -tx1 -j16 -N1 chip.bin | tr -d ' ' | tr a-f A-F)"
    expect_in err "  address 0x19: "
    expect_in err "  ... and 3 more"
    grep -q "address 0x1A" err && fail "the eleventh address is listed"
    same_bytes chip.bin before.bin
    # Words of the 93LC46B: word 5 is the bytes 10 and 11, low byte first.
    pattern 128 4 words.bin
    python3 -c "b = bytearray(open('words.bin','rb').read()); b[10] = 0x34; b[11] = 0x12; open('w.bin','wb').write(b)"
    python3 -c "b = bytearray(open('words.bin','rb').read()); b[10] = 0xCD; b[11] = 0xAB; open('words.bin','wb').write(b)"
    expect_exit 1 -p 93C46B verify 93LC46B w.bin
    expect_in err "bexil: 93C46B: verify 93LC46B failed: 1 word of the chip differs from w.bin"
    expect_in err "  address 0x05: expected 0x1234, read 0xABCD"
    grep -q "more" err && fail "a report of one difference says more"
}

# A failed read writes nothing: no new file, no temporary file, and an
# existing file stays as it was.
case_failed_read_leaves_no_file() {
    bench "[box 00A1B2]\nchip = M25P80\nimage = chip.bin\nunplug_after = 40000\n"
    expect_exit 1 read M25P80 new.bin
    expect_in err "bexil: 00A1B2: read M25P80 failed: the box stopped answering"
    [[ ! -e new.bin ]] || fail "a failed read left new.bin"
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\nsupply_current_ma = 50\n"
    echo "the user's file" >old.hex
    expect_exit 1 read 24LC02 old.hex
    expect_in err "bexil: 00A1B2: read 24LC02 failed: the chip drew too much current from its supply (POWERON_OCURR)"
    [[ $(cat old.hex) == "the user's file" ]] || fail "a failed read changed old.hex"
    local left
    left=$(ls -A | grep -vxE 'bench.ini|out|err|old.hex|data' | tr '\n' ' ')
    [[ -z $left ]] || fail "files left behind: $left"
}

# A box another program holds is busy; the other boxes work side by side.
case_busy_box() {
    bench "[box 00000A]\nchip = 24LC02\nimage = a.bin\n[box 00000B]\nchip = 24LC02\nimage = b.bin\n[box 00000C]\nchip = M25P80\nimage = c.bin\n[box 00000D]\nchip = M25P80\nimage = d.bin\n"
    pattern 256 5 a.bin
    pattern 256 6 b.bin
    pattern 1048576 7 c.bin
    pattern 1048576 8 d.bin
    mkfifo hold
    # A library built with AddressSanitizer needs its runtime loaded first.
    local preload=""
    ldd "$library" >library.needs
    grep -q libasan library.needs && preload=$(gcc -print-file-name=libasan.so)
    LD_PRELOAD=$preload ASAN_OPTIONS=detect_leaks=0 python3 "$here/hold_box.py" "$library" A <hold >held &
    holder_pid=$!
    exec 3>hold
    wait_for $holder_pid grep -q open held
    grep -q open held || fail "the other program could not open box A"
    expect_exit 1 -p A read 24LC02 x.bin
    expect_in err "bexil: 00000A: the box is busy: another program is using it"
    [[ $(grep -c . err) -eq 1 ]] || fail "more than one line about the busy box"
    expect_exit 1 read 24LC02 x.bin
    expect_in err "bexil: 00000A: the box is busy: another program is using it"
    [[ ! -e x.bin ]] || fail "a busy box left x.bin"
    expect_exit 0 -p B read 24LC02 x.bin
    same_bytes x.bin b.bin
    # Two programs at once, each on its own box.
    "$program" -p C read M25P80 c.out 2>c.err &
    local first=$!
    "$program" -p D read M25P80 d.out 2>d.err
    local second=$?
    wait $first
    local first_status=$?
    [[ $first_status -eq 0 && $second -eq 0 ]] || { fail "side by side: $first_status, $second"; cat c.err d.err; }
    same_bytes c.out c.bin
    same_bytes d.out d.bin
    exec 3>&-
    wait "$holder_pid"
    holder_pid=""
    expect_exit 0 -p A read 24LC02 x.bin
    same_bytes x.bin a.bin

    # The lock is the image's: a holder in another environment (a runtime
    # folder of its own) on another bench that names the same image through a
    # linked folder keeps this one out too.
    mkdir other runtime
    chmod 700 runtime
    ln -s "$work" linked
    printf '[box 000001]\nchip = 24LC02\nimage = %s/linked/./a.bin\n' "$work" >other/bench.ini
    mkfifo hold2
    BEXIL_BENCH=$work/other/bench.ini XDG_RUNTIME_DIR=$work/runtime LD_PRELOAD=$preload ASAN_OPTIONS=detect_leaks=0 \
        python3 "$here/hold_box.py" "$library" 1 <hold2 >held2 &
    holder_pid=$!
    exec 3>hold2
    wait_for $holder_pid grep -q open held2
    grep -q open held2 || fail "the other program could not open box 1 of its bench"
    (unset XDG_RUNTIME_DIR; "$program" -p A write 24LC02 b.bin >out 2>err)
    [[ $? -eq 1 ]] || fail "a write to an image another program holds did not end with 1"
    expect_in err "bexil: 00000A: the box is busy: another program is using it"
    same_bytes x.bin a.bin
    exec 3>&-
    wait "$holder_pid"
    holder_pid=""
    expect_exit 0 -p A write 24LC02 b.bin
    same_bytes a.bin b.bin
}

# A bench or trace that is a FIFO, a device or a folder is refused with a
# line, never waited for or read for ever; a program that opens no box
# leaves the trace as it was.
case_special_files() {
    mkfifo fifo
    mkdir folder
    local bench_file
    for bench_file in fifo /dev/zero folder; do
        [[ $bench_file == /* ]] || bench_file=$work/$bench_file
        BEXIL_BENCH=$bench_file timeout 60 "$program" list >out 2>err
        [[ $? -eq 0 ]] || fail "list on $bench_file did not end as it should"
        expect_empty out
        expect_in err "bexil: cannot read bench file '$bench_file': "
    done
    local trace
    for trace in fifo /dev/zero folder; do
        bench "[bench]\ntrace = $trace\n[box 00A1B2]\nchip = 24LC02\n"
        timeout 60 "$program" read 24LC02 x.bin >out 2>err
        [[ $? -eq 1 ]] || fail "a read with the trace $trace did not end with 1"
        expect_in err "line 2: cannot write trace '"
    done
    echo "the user's trace" >old.vcd
    bench "[bench]\ntrace = old.vcd\n[box 00A1B2]\nchip = 24LC02\n"
    expect_exit 0 list
    [[ $(cat old.vcd) == "the user's trace" ]] || fail "list changed the trace"
    expect_exit 0 read 24LC02 x.bin
    head -n 1 old.vcd | grep -q '^\$version' || fail "a read wrote no trace"
}

# Ctrl+C while the flash erases itself: bexil says the chip is finishing,
# waits for it, and ends with 1, the chip erased.
case_erase_interrupt() {
    bench "[bench]\nrealtime = true\n[box 25F080]\nchip = M25P80\nimage = chip.bin\nerase_cycle_us = 5000000\n"
    pattern 1048576 3 chip.bin
    set -m
    # Emptied before the start: the files of the round before must not answer the wait.
    : >out
    : >err
    "$program" -v erase M25P80 >out 2>err &
    local pid=$!
    wait_for "$pid" grep -q 'Erasing the whole chip' err
    grep -q 'Erasing the whole chip' err || fail "the erase did not start"
    kill -INT "$pid"
    wait "$pid"
    local status=$?
    set +m
    [[ $status -eq 1 ]] || { fail "interrupted erase ended with $status"; sed 's/^/  stderr: /' err; }
    expect_in err "bexil: 25F080: stopping: the M25P80 is finishing its erase, which cannot be stopped once begun; waiting for it"
    expect_in err "bexil: 25F080: erase M25P80 cancelled: the chip is erased"
    python3 -c "import sys; sys.stdout.buffer.write(b'\xff' * 1048576)" >blank.bin
    same_bytes chip.bin blank.bin
}

# What another user plants in a shared folder is never written through.
case_shared_folder() {
    [[ $(id -u) -eq 0 ]] || skip "only root can act as another local user"
    local other=54321
    chmod 755 "$work"
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n"
    pattern 256 1 chip.bin
    mkdir -m 1777 shared
    mkdir -m 700 own
    echo secret >own/secret
    chmod 600 own/secret
    setpriv --reuid=$other --regid=$other --clear-groups ln -s "$work/own/secret" shared/dump.bin ||
        fail "the other user could not plant a link"
    setpriv --reuid=$other --regid=$other --clear-groups ln -s "$work/own/made.bin" shared/new.bin
    local name
    for name in dump.bin new.bin; do
        expect_exit 1 read 24LC02 "shared/$name"
        expect_in err "bexil: 00A1B2: cannot write shared/$name: Not following a symbolic link of another user in a shared folder"
    done
    [[ $(cat own/secret) == secret ]] || fail "the planted link was followed"
    [[ ! -e own/made.bin ]] || fail "a file was made through the planted link"
    expect_exit 0 read 24LC02 shared/mine.bin
    same_bytes shared/mine.bin chip.bin
}

# Over-current and a box unplugged during an action say so and what to do;
# list shows every box.
case_box_messages() {
    local text="[box 00A1B2]\nchip = 24LC02\nimage = a.bin\nsupply_current_ma = 500\n[box 00A1B3]\nchip = 24LC02\nimage = b.bin\nunplug_after = 300\n"
    local serial
    for serial in $(seq 1 300); do text+="[box $(printf %06X $((serial + 0x100000)))]\nchip = none\n"; done
    bench "$text"
    pattern 256 1 a.bin
    pattern 256 2 b.bin
    pattern 256 3 new.bin
    expect_exit 0 list
    [[ $(grep -c . out) -eq 302 ]] || fail "list shows $(grep -c . out) of 302 boxes"
    tail -n 1 out | grep -qx 10012C || fail "list lacks the last box"
    expect_exit 1 -p A1B2 write 24LC02 new.bin
    expect_in err "bexil: 00A1B2: write 24LC02 failed: the chip drew too much current from its supply (POWERON_OCURR); the chip was not changed; the box switched the supplies off: check the chip and its wiring"
    expect_exit 1 -p A1B3 write 24LC02 new.bin
    expect_in err "bexil: 00A1B3: write 24LC02 failed: the box stopped answering; the chip is partly programmed"
    expect_in err "; the box was disconnected: connect it again and repeat the write"
}

case_help() {
    expect_exit 0 --help
    local word
    for word in chips list probe read write verify erase unprotect blank-check temperature -p -v --version \
        "Exit codes" "25-series SPI flash: M25P05A"; do expect_in out "$word"; done
    expect_empty err
    expect_exit 0 read --help
    for word in CHIP FILE --chip --offset --length --voltage --write-voltage --read-voltage .s19 .srec; do expect_in out "$word"; done
    expect_exit 0 write --help
    expect_in out --no-verify
    expect_exit 0 temperature --help
    expect_exit 0 chips --help
    expect_in out --names
    expect_exit 0 blank-check --help
    for word in CHIP --chip --offset --length; do expect_in out "$word"; done
}

# -v: the programmer's time-stamped step log on standard error; the result
# alone on standard output.
case_verbose_log() {
    bench "[box 18B020]\nchip = DS18B20\ntemperature = 25.0625\n"
    expect_exit 0 -v temperature DS18B20
    echo "25.1" >expected
    same_bytes out expected
    grep -vqE '^[0-9]{2}:[0-9]{2}:[0-9]{2} ' err && { fail "a log line without time stamp"; cat err; }
    sed -E 's/^[0-9:]{8} //' err >steps
    printf '%s\n' OPEN_OK "PoweronVdd: POWERON_OK" "SetPullUpDowns: OK" "SetGPIOAnswer: OK" \
        "Temperature: 25.1 degrees C" "SetGPIOAnswer: OK" CLOSE_OK >expected
    same_bytes steps expected
}

# The bar shows on a terminal only.
case_progress_bar() {
    bench "[bench]\nrealtime = true\n[box 00A1B2]\nchip = M25P80\n"
    expect_exit 0 read M25P80 flash.bin
    expect_empty err
    script -qec "'$program' read M25P80 tty.bin" /dev/null >tty.out 2>&1 || fail "on a terminal: exit code $?"
    grep -q 'Reading   \[#' tty.out || { fail "no progress bar on the terminal"; cat -v tty.out | head -5; }
    grep -q '\[########################################\] 100%' tty.out || fail "the bar does not reach 100%"
    same_bytes tty.bin flash.bin
}

# Ctrl+C during a read of the whole flash: the read stops with the box
# closed, no file is written (an existing one is kept), the exit code is 1,
# and the box is free for the next run. The bench runs in real time, so the
# read lasts while the signal is sent once its first log line is out.
case_interrupt() {
    bench "[bench]\nrealtime = true\n[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n"
    pattern 1048576 9 chip.bin
    local target status
    # With job control a background job takes SIGINT as a foreground one does.
    set -m
    for target in new.bin kept.bin; do
        [[ $target == kept.bin ]] && echo "the user's file" >kept.bin
        # Emptied before the start: the files of the round before must not answer the wait.
        : >out
        : >err
        "$program" -v read M25P80 "$target" >out 2>err &
        local pid=$!
        wait_for "$pid" grep -q 'Reading 1048576 bytes' err
        grep -q 'Reading 1048576 bytes' err || fail "the read did not start"
        kill -INT "$pid"
        wait "$pid"
        status=$?
        [[ $status -eq 1 ]] || { fail "interrupted read ended with $status"; sed 's/^/  stderr: /' err; }
        expect_in err "bexil: 00A1B2: read M25P80 cancelled"
        sed -E 's/^[0-9:]{8} //' err | grep -v '^bexil:' | tail -n 3 >steps
        printf '%s\n' "SetGPIOAnswer: OK" CLOSE_OK "Read cancelled." >expected
        same_bytes steps expected
    done
    set +m
    [[ ! -e new.bin ]] || fail "an interrupted read left new.bin"
    [[ $(cat kept.bin) == "the user's file" ]] || fail "an interrupted read changed kept.bin"
    local left
    left=$(ls -A | grep -vxE 'bench.ini|out|err|steps|expected|chip.bin|kept.bin|data' | tr '\n' ' ')
    [[ -z $left ]] || fail "files left behind: $left"
    expect_exit 0 read M25P80 again.bin
    same_bytes again.bin chip.bin
}

# Benches where the chip never gives its word: every action ends with 1 and
# one line that names the box and the first cause, never "done", and the
# chips keep what they held.
case_no_success_without_the_chip() {
    bench "[box 24C002]\nchip = 24LC02\nimage = e.bin\n[box 25F080]\nchip = M25P80\nimage = f.bin\n[box 93C46B]\nchip = 93LC46B\nimage = w.bin\nvdd_max_mv = 3000\n[box 24C00C]\nchip = 24LC02\nimage = slow.bin\nwrite_cycle_us = 100000000\n[box 25F0FF]\nchip = M25P80\nimage = stuck.bin\nstuck_bits = 0x10:0x01\n"
    pattern 256 1 e.bin
    pattern 1048576 2 f.bin
    pattern 128 3 w.bin
    pattern 256 4 slow.bin
    pattern 1048576 5 stuck.bin
    local image
    for image in e f w slow; do cp $image.bin $image.before; done
    pattern 256 6 new256.bin
    pattern 128 7 new128.bin
    local serial command line kept
    while IFS='|' read -r serial command line kept; do
        # shellcheck disable=SC2086
        expect_exit 1 -p "$serial" $command
        expect_in err "bexil: $serial: $line"
        grep -qi "done" err && fail "bexil $command: a line says done"
        [[ -z $kept ]] || same_bytes "$kept.bin" "$kept.before"
    done <<'TABLE'
25F080|write 24LC02 new256.bin --no-verify|write 24LC02 failed: the 24LC02 did not acknowledge page 0x00 (I2C_NACK); the chip was not changed|f
25F080|write 24LC02 new256.bin|write 24LC02 failed: the 24LC02 did not acknowledge page 0x00 (I2C_NACK); the chip was not changed|f
24C002|write 93LC46B new128.bin --no-verify|write 93LC46B failed: the 93LC46B did not start writing word 0x00 (no BUSY on DO); the chip was not changed|e
24C002|read 93LC46B x.bin|read 93LC46B failed: no 93LC46B answered: DO showed no dummy 0 before the data|e
24C002|verify 93LC46B new128.bin|verify 93LC46B failed: no 93LC46B answered: DO showed no dummy 0 before the data|e
24C00C|write 24LC02 new256.bin --no-verify|write 24LC02 failed: the 24LC02 did not finish writing page 0x00 within 5 ms; the chip is partly programmed (0 of 32 pages)|
93C46B|write 93LC46B new128.bin --read-voltage 2.8|write 93LC46B failed: the box could not supply the chip with 3.3 V (POWERON_WRONG_LEVEL); the chip was not changed|w
25F0FF|erase M25P80|erase M25P80 failed: blank check: address 0x000010 reads 0xFE after the erase|
TABLE
    [[ ! -e x.bin ]] || fail "a failed read wrote x.bin"
    # A box that cannot store the chip's image (a full disk): no file of the
    # process may grow, and the signal of that is ignored.
    for command in "erase M25P80" "write M25P80 new256.bin --fill 0 --no-verify"; do
        [[ $command == write* ]] && srec_cat new256.bin -binary -o new256.hex -intel
        # shellcheck disable=SC2086
        (trap '' XFSZ; ulimit -f 1; exec "$program" -p 25F080 ${command/new256.bin/new256.hex} >out 2>err)
        local status=$?
        [[ $status -eq 1 ]] || { fail "$command on a box that cannot store: $status"; cat err; }
        expect_in err "bexil: 25F080: ${command%% *} M25P80 failed: the box did not close as it should (CLOSE_CANNOTCLOSE)"
        same_bytes f.bin f.before
    done
}

# Damaged Intel HEX files never reach the chip: the first problem with its
# line, how many more there are, and nothing sent to the box.
case_intel_hex_refused() {
    bench "[box 24C002]\nchip = 24LC02\nimage = e.bin\n"
    pattern 256 1 e.bin
    cp e.bin e.before
    expect_exit 0 read 24LC02 good.hex
    # Lines 1 to 16 are the data records, line 17 the end record.
    local name edit problem
    while IFS='|' read -r name edit problem; do
        python3 -c "import sys; lines = open('good.hex', newline='').read().split('\r\n')[:-1]; $edit; \
open(sys.argv[1], 'w', newline='').write(''.join(l + '\r\n' for l in lines))" "$name.hex"
        expect_exit 1 -v write 24LC02 "$name.hex"
        expect_in err "bexil: 24C002: $name.hex $problem; nothing was sent to the box"
        grep -q OPEN_OK err && fail "$name.hex: the box was opened"
        same_bytes e.bin e.before
        expect_exit 1 verify 24LC02 "$name.hex"
    done <<'TABLE'
checksum|lines[2] = lines[2][:-2] + ('00' if lines[2][-2:] != '00' else '01')|line 3: the checksum is wrong
short|lines[1] = lines[1][:21]|line 2: the record is shorter than its byte count
type|lines[1] = ':0100000611E8'|line 2: an unknown record type
beyond|lines.insert(16, ':01010000FFFF')|line 17: data beyond the end of the memory (the 24LC02 holds 256 bytes)
truncated|del lines[8:]|line 9: the file ends without an end record
blank|lines[3] = ' ' + lines[3]|line 4: not an Intel HEX record
several|lines[4] = lines[4][:-1] + 'X'; lines.insert(16, ':01010000FFFF'); del lines[-1]|line 5: a character that is no hexadecimal digit, or an odd number of digits, and 2 more problems
TABLE
}

# An Intel HEX file that covers part of a chip writes and verifies only its
# own bytes; the rest of the chip stays as it was, or takes --fill's byte.
case_partial_image() {
    bench "[box 25F080]\nchip = M25P80\nimage = f.bin\n[box 24C002]\nchip = 24LC02\nimage = e.bin\n[box 93C46B]\nchip = 93LC46B\nimage = w.bin\n"
    pattern 1048576 1 f.bin
    cp f.bin f.before
    pattern 4096 2 fw.bin
    srec_cat fw.bin -binary -offset 0x10000 -o fw.hex -intel || fail "srec_cat"
    expect_exit 0 -p 25F080 write M25P80 fw.hex
    expect_in err "bexil: 25F080: fw.hex covers 4096 of the M25P80's 1048576 bytes"
    srec_cat f.before -binary -exclude 0x10000 0x11000 fw.bin -binary -offset 0x10000 -o expected.bin -binary
    expect_exit 0 -p 25F080 read M25P80 whole.bin
    same_bytes whole.bin expected.bin
    expect_exit 0 -p 25F080 verify M25P80 fw.hex
    expect_in err "covers 4096 of the M25P80's 1048576 bytes"
    expect_exit 0 -p 25F080 write M25P80 fw.hex --fill 0xFF
    srec_cat fw.bin -binary -offset 0x10000 -fill 0xFF 0 0x100000 -o filled.bin -binary
    expect_exit 0 -p 25F080 read M25P80 whole.bin
    same_bytes whole.bin filled.bin
    expect_exit 2 -p 25F080 write M25P80 fw.hex --fill 256
    # The 24LC02: a run across a page boundary (0x06 to 0x0A).
    pattern 256 3 e.bin
    cp e.bin e.before
    printf '\x11\x22\x33\x44\x55' >run.bin
    srec_cat run.bin -binary -offset 6 -o run.hex -intel
    expect_exit 0 -p 24C002 write 24LC02 run.hex
    srec_cat e.before -binary -exclude 6 11 run.bin -binary -offset 6 -o expected.bin -binary
    same_bytes e.bin expected.bin
    # The 93LC46B: a half-covered word takes its other byte from the chip.
    pattern 128 4 w.bin
    cp w.bin w.before
    printf '\xAB\xCD\xEF' >odd.bin
    srec_cat odd.bin -binary -offset 5 -o odd.hex -intel
    expect_exit 0 -p 93C46B write 93LC46B odd.hex
    srec_cat w.before -binary -exclude 5 8 odd.bin -binary -offset 5 -o expected.bin -binary
    same_bytes w.bin expected.bin
    expect_exit 0 -p 93C46B verify 93LC46B odd.hex
}

# S-record files by every extension: what bexil reads, srec_cat and objcopy
# read back to the chip's bytes; what they write, bexil writes and verifies.
case_srecord_files() {
    bench "[box 24C002]\nchip = 24LC02\nimage = e.bin\n[box 25F080]\nchip = M25P80\nimage = f.bin\n"
    pattern 256 1 e.bin
    pattern 1048576 2 f.bin
    local box chip image name data end
    while read -r box chip image name data end; do
        expect_exit 0 -p $box read $chip "$name"
        [[ $(sed -n 2p "$name" | cut -c1-2) == "$data" ]] || fail "$name: no $data data records"
        [[ $(tail -n 1 "$name" | cut -c1-2) == "$end" ]] || fail "$name: does not end with $end"
        grep -qv $'\r$' "$name" && fail "$name has a line without CR LF"
        srec_cat "$name" -motorola -o srec_cat.bin -binary || fail "srec_cat cannot read $name"
        same_bytes srec_cat.bin $image
        objcopy -I srec -O binary "$name" objcopy.bin || fail "objcopy cannot read $name"
        same_bytes objcopy.bin $image
        expect_exit 0 -p $box verify $chip "$name"
        expect_empty err
    done <<'TABLE'
24C002 24LC02 e.bin e.s19 S1 S9
24C002 24lc02 e.bin e.s28 S2 S8
24C002 24LC02 e.bin e.S37 S3 S7
24C002 24LC02 e.bin e.srec S1 S9
24C002 24LC02 e.bin e.mot S1 S9
25F080 M25P80 f.bin f.srec S2 S8
25F080 M25P80 f.bin f.s19 S2 S8
25F080 M25P80 f.bin f.s37 S3 S7
TABLE
    local seed=10 size command
    while read -r box chip image name command; do
        size=$(stat -c %s $image)
        seed=$((seed + 1))
        pattern "$size" $seed new.bin
        eval "$command" || fail "$command"
        expect_exit 0 -p $box write $chip "$name"
        same_bytes $image new.bin
        pattern "$size" $((seed + 50)) $image
        expect_exit 1 -p $box verify $chip "$name"
        cp new.bin $image
        expect_exit 0 -p $box verify $chip "$name"
        expect_empty err
    done <<'TABLE'
24C002 24LC02 e.bin w.s19 srec_cat new.bin -binary -o w.s19 -motorola -address-length=2
24C002 24LC02 e.bin w.s37 srec_cat new.bin -binary -o w.s37 -motorola -address-length=4
24C002 24LC02 e.bin w.srec objcopy -I binary -O srec new.bin w.srec
25F080 M25P80 f.bin w.srec srec_cat new.bin -binary -o w.srec -motorola -address-length=3
25F080 M25P80 f.bin w.mot objcopy -I binary -O srec --srec-forceS3 new.bin w.mot
TABLE
    # A file that covers part of the flash writes only its own bytes.
    cp f.bin f.before
    pattern 4096 3 fw.bin
    srec_cat fw.bin -binary -offset 0x10000 -o fw.s28 -motorola -address-length=3 || fail "srec_cat"
    expect_exit 0 -p 25F080 write M25P80 fw.s28
    expect_in err "bexil: 25F080: fw.s28 covers 4096 of the M25P80's 1048576 bytes"
    srec_cat f.before -binary -exclude 0x10000 0x11000 fw.bin -binary -offset 0x10000 -o expected.bin -binary
    same_bytes f.bin expected.bin
}

# Damaged S-record files never reach the chip, as damaged Intel HEX files.
case_srecord_refused() {
    bench "[box 24C002]\nchip = 24LC02\nimage = e.bin\n"
    pattern 256 1 e.bin
    cp e.bin e.before
    expect_exit 0 read 24LC02 good.s19
    # Line 1 is the header, lines 2 to 17 the data records, line 18 the
    # record count and line 19 the termination.
    local name edit problem
    while IFS='|' read -r name edit problem; do
        python3 -c "import sys; lines = open('good.s19', newline='').read().split('\r\n')[:-1]; $edit; \
open(sys.argv[1], 'w', newline='').write(''.join(l + '\r\n' for l in lines))" "$name.s19"
        expect_exit 1 -v write 24LC02 "$name.s19"
        expect_in err "bexil: 24C002: $name.s19 $problem; nothing was sent to the box"
        grep -q OPEN_OK err && fail "$name.s19: the box was opened"
        same_bytes e.bin e.before
        expect_exit 1 verify 24LC02 "$name.s19"
    done <<'TABLE'
checksum|lines[2] = lines[2][:-2] + ('00' if lines[2][-2:] != '00' else '01')|line 3: the checksum is wrong
count|lines[17] = 'S5030011EB'|line 18: the record count says 17, but 16 data records came before it
digit|lines[4] = lines[4][:10] + 'G' + lines[4][11:]|line 5: a character that is no hexadecimal digit, or an odd number of digits
short|lines[1] = lines[1][:22]|line 2: the record is shorter than its byte count
beyond|lines.insert(17, 'S1040100FFFB'); lines[18] = 'S5030011EB'|line 18: data beyond the end of the memory (the 24LC02 holds 256 bytes)
truncated|del lines[9:]|line 10: the file ends without a termination record
TABLE
}

# SIGTERM and SIGHUP stop a read as the first Ctrl+C does: the box closed,
# no file, exit 1.
case_signals() {
    bench "[bench]\nrealtime = true\n[box 00A1B2]\nchip = M25P80\nimage = chip.bin\n"
    pattern 1048576 9 chip.bin
    local signal status
    for signal in TERM HUP; do
        # Emptied before the start: the files of the round before must not answer the wait.
        : >out
        : >err
        "$program" -v read M25P80 new.bin >out 2>err &
        local pid=$!
        wait_for "$pid" grep -q 'Reading 1048576 bytes' err
        grep -q 'Reading 1048576 bytes' err || fail "the read did not start"
        kill -"$signal" "$pid"
        wait "$pid"
        status=$?
        [[ $status -eq 1 ]] || { fail "SIG$signal: the read ended with $status"; sed 's/^/  stderr: /' err; }
        expect_in err "bexil: 00A1B2: read M25P80 cancelled"
        expect_in err "CLOSE_OK"
        [[ ! -e new.bin ]] || fail "SIG$signal: the read left new.bin"
    done
    expect_exit 0 read M25P80 again.bin
    same_bytes again.bin chip.bin
}

# The output path is checked before the chip is read.
case_output_path() {
    bench "[box 00A1B2]\nchip = 24LC02\nimage = chip.bin\n"
    pattern 256 1 chip.bin
    echo "kept" >locked.bin
    chmod 0444 locked.bin
    expect_exit 1 -v read 24LC02 locked.bin
    expect_in err "bexil: 00A1B2: cannot write locked.bin: locked.bin is read-only (--force replaces it)"
    grep -q OPEN_OK err && fail "the chip was read for a path that cannot take it"
    [[ $(cat locked.bin) == kept ]] || fail "a read-only file was replaced"
    expect_exit 0 read 24LC02 locked.bin --force
    same_bytes locked.bin chip.bin
    mkdir folder.bin
    expect_exit 1 read 24LC02 folder.bin
    expect_in err "folder.bin is not a regular file"
    expect_exit 1 -v read 24LC02 missing/x.bin
    expect_in err "cannot write missing/x.bin: the folder missing: No such file or directory"
    grep -q OPEN_OK err && fail "the chip was read for a missing folder"
}

# What bexil links: no toolkit at all, not even wx's base library; and the
# library it binds is the one beside it.
case_binding() {
    ldd "$program" >libs || fail "ldd"
    grep -iE 'gtk|gdk|wx_gtk|X11' libs && fail "bexil links a GUI library"
    grep -iE 'libwx' libs && fail "bexil links wx"
    mkdir alone
    cp "$program" alone/bexil
    cp "$library" ./libbexil.so
    bench "[box 00A1B2]\nchip = 24LC02\n"
    (cd "$work" && "$work/alone/bexil" list >out 2>err)
    [[ $? -eq 1 ]] || fail "without a library beside it bexil did not end with 1"
    expect_in err "bexil: cannot load the driver library $work/alone/libbexil.so"
}

# The catalogue: every row in aligned columns, a filter on name or family,
# and every memory chip of it read, written and verified by name.
case_chip_catalogue() {
    expect_exit 0 chips --names
    cp out names
    expect_exit 0 chips
    [[ $(grep -c . out) -eq $(($(grep -c . names) + 1)) ]] || fail "chips: not a heading and one line per chip"
    head -n 1 out | grep -q '^CHIP  *FAMILY  *BUS  *SIZE  *PAGE  *ERASE  *IDENTIFICATION$' || fail "chips: heading"
    python3 - out <<'PY' || fail "chips: the columns are not aligned"
import re, sys
lines = open(sys.argv[1]).read().splitlines()
starts = [m.start() for m in re.finditer(r'\S+', lines[0])]
for line in lines[1:]:
    for start in starts[1:]:
        assert line[start - 2:start] == '  ' and line[start] != ' ', (line, start)
PY
    local name
    while read -r name; do grep -q "^$name " out || fail "chips lacks $name"; done <names
    grep -E '^M25P80 +25-series SPI flash ' out >/dev/null || fail "chips: the M25P80's family"
    grep -E '^M25P80 .* 1 MiB +256 B +64 KiB, chip +20 20 14$' out >/dev/null || fail "chips: the M25P80's line"
    grep -E '^24LC512 .* 64 KiB +128 B ' out >/dev/null || fail "chips: the 24LC512's line"
    grep -E '^DS18B20 .*family 0x28$' out >/dev/null || fail "chips: the DS18B20's line"
    # Filters whose rows stay few as the families grow, and whole families,
    # whose rows are the listing's lines of that family.
    cp out listing
    local filter expected
    while IFS='|' read -r filter expected; do
        expect_exit 0 chips --names "$filter"
        [[ -n $expected ]] || expected=$(awk -v filter="${filter,,}" 'NR == 1 { bus = index($0, "BUS") }
            NR > 1 && index(tolower(substr($0, 1, bus - 1)), filter) { printf "%s ", $1 }' listing)
        [[ $(tr '\n' ' ' <out) == "$expected" ]] || fail "chips $filter: $(tr '\n' ' ' <out)"
    done <<'TABLE'
24lc1|24LC16 24LC128 |
thermometer|DS18S20 DS1822 DS18B20 |
spi|
MICROWIRE|
eeprom|
w25q|
TABLE
    expect_exit 1 chips 27C
    expect_in err "bexil: no chip's name or family contains '27C'"
    expect_empty out

    # Every 24xx row by name, on a box of its own.
    local sizes="24LC01:128 24LC04:512 24LC08:1024 24LC16:2048 24LC32:4096 24LC64:8192 24LC128:16384 24LC256:32768 24LC512:65536"
    local entry chip size serial=1 text=""
    for entry in $sizes; do
        text+="[box $(printf %06X $serial)]\nchip = ${entry%%:*}\nimage = ${entry%%:*}.bin\n"
        serial=$((serial + 1))
    done
    bench "$text"
    serial=1
    for entry in $sizes; do
        chip=${entry%%:*}
        size=${entry##*:}
        pattern "$size" "$serial" "$chip.bin"
        expect_exit 0 -p $serial read "${chip,,}" read.bin
        same_bytes read.bin "$chip.bin"
        pattern "$size" $((serial + 40)) new.bin
        expect_exit 0 -p $serial write "$chip" new.bin
        same_bytes "$chip.bin" new.bin
        expect_exit 0 -p $serial verify --chip "$chip" new.bin
        serial=$((serial + 1))
    done

    # Chips the catalogue lacks or that cannot do what is asked.
    expect_usage_errors <<'TABLE'
read 24C02 x.bin|unknown chip '24C02': 'bexil chips' lists the chips
erase 24LC99|unknown chip '24LC99': 'bexil chips' lists the chips
read DS18B20 x.bin|the DS18B20 has no memory: read it with 'bexil temperature'
erase 24LC512|the 24LC512 has no erase: write it instead
unprotect 93LC46B|the 93LC46B has no block protection to clear: unprotect is for SPI flashes
blank-check DS18B20|the DS18B20 has no memory
read --chip M25P80 24LC02 x.bin|the chip is given twice: 24LC02 and --chip M25P80
write --chip M25P80|FILE is required
erase|CHIP is required
TABLE
    # The help names every chip by family.
    expect_exit 0 --help
    expect_in out "24xx I2C EEPROM: 24LC01 24LC02 24LC04"
    while read -r name; do expect_in out " $name"; done <names
}

# --org chooses a C part's organisation: every C part read, written and
# verified in bytes on a box whose ORG pin is low and in words (the default,
# or --org 16) where it is high; --org refused where the organisation is fixed
# or there is none.
case_organisation() {
    local text="" serial=1 chip names
    names=$("$program" chips --names microwire | grep 'C$')
    [[ -n $names ]] || fail "no C part in the catalogue"
    declare -A sizes
    for chip in $names; do
        sizes[$chip]=$("$program" chips "$chip" | awk 'NR == 1 { at = index($0, "SIZE") }
            NR == 2 { split(substr($0, at), size, " "); print size[2] == "KiB" ? size[1] * 1024 : size[1] }')
        pattern "${sizes[$chip]}" $serial "$chip-8.bin"
        pattern "${sizes[$chip]}" $((serial + 1)) "$chip-16.bin"
        text+="[box $(printf %06X $serial)]\nchip = $chip\norg = 8\nimage = $chip-8.bin\n"
        text+="[box $(printf %06X $((serial + 1)))]\nchip = $chip\norg = 16\nimage = $chip-16.bin\n"
        serial=$((serial + 2))
    done
    bench "$text"
    serial=1
    for chip in $names; do
        local org box
        for org in 8 16; do
            box=$(printf %06X $serial)
            serial=$((serial + 1))
            local options=(--org "$org")
            [[ $org == 16 ]] && options=()
            expect_exit 0 -p "$box" read "$chip" "${options[@]}" read.bin
            same_bytes read.bin "$chip-$org.bin"
            pattern "${sizes[$chip]}" $((serial + 50)) new.bin
            expect_exit 0 -p "$box" write "$chip" new.bin --org "$org"
            same_bytes "$chip-$org.bin" new.bin
            expect_exit 0 -p "$box" verify --chip "$chip" new.bin "${options[@]}"
        done
    done

    expect_usage_errors <<'TABLE'
read 93LC46B --org 8 x.bin|--org: the 93LC46B's organisation is fixed (16-bit words): only a C part's ORG pin chooses it
write 93LC86A x.bin --org 16|--org: the 93LC86A's organisation is fixed (bytes): only a C part's ORG pin chooses it
verify 24LC02 x.bin --org 8|--org: the 24LC02 has no organisation to choose: --org is for the 93xx C parts
blank-check M25P80 --org 8|--org: the M25P80 has no organisation to choose: --org is for the 93xx C parts
read auto --org 8 x.bin|--org takes a 93xx C part by name: auto finds no Microwire EEPROM
read 93LC46C --org 12 x.bin|--org 12: 8 (bytes) or 16 (16-bit words)
TABLE
}

# The built man page is docs/bexil.1 with what 'bexil chips' prints in place
# of the tree's placeholder.
case_manual_chips() {
    local page
    page="$(dirname "$program")/man/bexil.1"
    [[ -f $page ]] || fail "the build wrote no man page $page"
    expect_exit 0 chips
    sed -n '/^\.\\" chips: begin/,/^\.\\" chips: end/p' "$page" | sed '1,2d;$d' | sed '$d' >manual
    cmp -s out manual || { fail "$page lists other chips than 'bexil chips'"; diff out manual; }
    grep -q 'the installed page holds it here' "$page" && fail "the built page kept the tree's placeholder"
    grep -q '^\.SH ENVIRONMENT' "$page" || fail "the built page lost the sections after CHIPS"
}

# probe names the flash by its identification and the thermometer by its
# family code, leaves the other chips as they were, and says when nothing answered.
case_probe() {
    bench "[box 000001]\nchip = M25P80\nimage = f.bin\n[box 000002]\nchip = DS18B20\n[box 000003]\nchip = DS18B20\nparasite = true\n[box 000004]\nchip = 24LC02\nimage = e.bin\n[box 000005]\nchip = 93LC46B\nimage = w.bin\n[box 000006]\nchip = none\n[box 000007]\nchip = M25P80\nvdd_max_mv = 3000\n"
    pattern 1048576 1 f.bin
    pattern 256 2 e.bin
    pattern 128 3 w.bin
    local image
    for image in f e w; do cp $image.bin $image.before; done
    local serial status printed message
    while IFS='|' read -r serial status printed message; do
        expect_exit "$status" -p "$serial" probe
        [[ $(cat out) == "$printed" ]] || fail "probe on box $serial printed '$(cat out)'"
        if [[ -z $message ]]; then expect_empty err; else expect_in err "bexil: 00000$serial: $message"; fi
    done <<'TABLE'
1|0|M25P80|
2|0|DS18B20|
3|0|DS18B20|
4|1||no chip answered: no SPI flash identification, no 1-Wire ROM
5|1||no chip answered
6|1||no chip answered
7|1||probe failed: the box could not supply the chip with 3.3 V (POWERON_WRONG_LEVEL)
TABLE
    for image in f e w; do same_bytes $image.bin $image.before; done
    expect_exit 0 -v -p 1 probe
    expect_in err "Identification: 20 20 14"
    expect_exit 0 -v -p 2 probe
    expect_in err "Read ROM: family code 0x28"
    expect_exit 1 -p 8 probe
    expect_in err "bexil: 000008: no such box is connected"
}

# "auto" (the argument or --chip) probes first, then runs the action on the
# chip found; a chip that cannot do the action, or none, fails with 1.
case_auto_chip() {
    bench "[box 25F080]\nchip = M25P80\nimage = f.bin\n[box 18B020]\nchip = DS18B20\n[box 24C002]\nchip = 24LC02\nimage = e.bin\n"
    pattern 1048576 1 f.bin
    pattern 1048576 2 new.bin
    pattern 256 3 e.bin
    expect_exit 0 -p 25F080 read auto x.bin
    same_bytes x.bin f.bin
    expect_exit 0 -p 25F080 write --chip AUTO new.bin
    same_bytes f.bin new.bin
    expect_exit 0 -p 25F080 verify -c auto new.bin
    expect_exit 0 -p 25F080 erase auto
    expect_exit 0 -p 25F080 blank-check auto
    local command serial message
    while IFS='|' read -r serial command message; do
        # shellcheck disable=SC2086
        expect_exit 1 -p $serial $command
        expect_in err "bexil: $serial: $message"
    done <<'TABLE'
18B020|read auto y.bin|auto: the DS18B20 has no memory: read it with 'bexil temperature'
18B020|erase auto|auto: the DS18B20 has no erase
24C002|read auto y.bin|no chip answered
24C002|write --chip auto e.bin|no chip answered
25F080|read auto y.bin --offset 0x100000|--offset 0x100000 is beyond the M25P80 (1048576 bytes)
TABLE
    [[ ! -e y.bin ]] || fail "a failed auto read wrote y.bin"
    expect_exit 2 read auto y.bin --voltage 3
    expect_in err "bexil: --voltage does not apply to the chips a probe finds"
}

# --offset and --length: a region read into a file of its own bytes, written
# and verified from one, the rest of the chip left alone.
case_region() {
    bench "[box 24C002]\nchip = 24LC02\nimage = e.bin\n[box 93C46B]\nchip = 93LC46B\nimage = w.bin\n[box 25F080]\nchip = M25P80\nimage = f.bin\n"
    pattern 256 1 e.bin
    cp e.bin e.before
    local options skip count
    while IFS='|' read -r options skip count; do
        # shellcheck disable=SC2086
        expect_exit 0 -p 24C002 read 24LC02 part.bin $options
        dd if=e.bin of=expected bs=1 skip="$skip" count="$count" status=none
        same_bytes part.bin expected
    done <<'TABLE'
--offset 0x10 --length 32|16|32
--offset 16 --length 0x20|16|32
--offset 0xF0|240|16
--length 1|0|1
TABLE
    pattern 16 7 new16.bin
    expect_exit 0 -p 24C002 write 24LC02 new16.bin --offset 0x1C --length 16
    python3 -c "b = bytearray(open('e.before','rb').read()); b[0x1C:0x2C] = open('new16.bin','rb').read(); \
open('expected','wb').write(b)"
    same_bytes e.bin expected
    expect_exit 0 -p 24C002 verify 24LC02 new16.bin --offset 0x1C --length 16
    expect_exit 1 -p 24C002 verify 24LC02 new16.bin --offset 0x1D --length 16
    expect_in err "verify 24LC02 failed: "
    expect_in err "  address 0x1D: "
    expect_exit 1 -p 24C002 write 24LC02 new16.bin --offset 0 --length 32
    expect_in err "bexil: 24C002: new16.bin is too short for the region: 16 bytes, 32 needed"
    expect_exit 1 -p 24C002 write 24LC02 new16.bin --length 8
    expect_in err "new16.bin is too long for the region: more than 8 bytes, 8 needed"
    # The 93LC46B's words: a region that cuts words keeps their other bytes.
    pattern 128 4 w.bin
    cp w.bin w.before
    printf '\xAB\xCD\xEF' >odd.bin
    expect_exit 0 -p 93C46B write 93LC46B odd.bin --offset 5 --length 3
    python3 -c "b = bytearray(open('w.before','rb').read()); b[5:8] = b'\xAB\xCD\xEF'; open('expected','wb').write(b)"
    same_bytes w.bin expected
    # The top sector of the flash.
    pattern 1048576 5 f.bin
    expect_exit 0 -p 25F080 read M25P80 top.bin --offset 0xF0000
    dd if=f.bin of=expected bs=65536 skip=15 status=none
    same_bytes top.bin expected
    local usage message
    while IFS='|' read -r usage message; do
        # shellcheck disable=SC2086
        expect_exit 2 $usage
        expect_in err "bexil: $message"
        expect_in err "Run 'bexil --help'"
    done <<'TABLE'
read 24LC02 x.bin --offset 0x100|--offset 0x100 is beyond the 24LC02 (256 bytes)
read 24LC02 x.bin --offset 0xF0 --length 0x20|--offset 0xF0 --length 0x20 ends beyond the 24LC02 (256 bytes)
write 24LC02 x.bin --length 0|--length 0: the region holds no byte
read 24LC02 x.bin --offset 12abc|--offset 12abc: not an address (decimal, or hexadecimal after 0x)
read 24LC02 x.bin --offset 0x|--offset 0x: not an address
verify 24LC02 x.bin --length 0x100000000|--length 0x100000000: not an address
read 24LC02 x.hex --offset 0|--offset and --length take a binary file: an Intel HEX or S-record file carries its own addresses
read 24LC02 x.s19 --offset 0|--offset and --length take a binary file: an Intel HEX or S-record file carries its own addresses
blank-check M25P80 --offset 1048576|--offset 0x100000 is beyond the M25P80 (1048576 bytes)
TABLE
    [[ ! -e x.bin ]] || fail "a refused region wrote x.bin"
}

# unprotect clears BP2-BP0 and SRWD, unless SRWD is set while W# is held low.
case_unprotect() {
    bench "[box 000001]\nchip = M25P80\nstatus_register = 0x1C\n[box 000002]\nchip = M25P80\nstatus_register = 0x9C\nwrite_protect = true\n[box 000003]\nchip = M25P80\n[box 000004]\nchip = M25P80\nstatus_register = 0x98\n[box 000005]\nchip = none\n[box 000006]\nchip = M25P80\nstatus_register = 0x04\nwrite_protect = true\n"
    local serial chip status message
    while IFS='|' read -r serial chip status message; do
        expect_exit "$status" -v -p "$serial" unprotect "$chip"
        expect_empty out
        expect_in err "$message"
    done <<'TABLE'
1|M25P80|0|Status register after Write Status Register: 0x00
2|m25p80|1|bexil: 000002: unprotect M25P80 failed: the status register is locked (SRWD set, status register 0x9C) while W# is held low: take W# high (to VDD), then run unprotect again
3|M25P80|0|Status register: 0x00
4|auto|0|Status register after Write Status Register: 0x00
5|M25P80|1|bexil: 000005: unprotect M25P80 failed: no M25P80 found: identification 00 00 00
6|M25P80|0|Status register after Write Status Register: 0x00
TABLE
    expect_exit 0 -p 3 -v unprotect M25P80
    grep -q "Write Status Register" err && fail "an unprotected chip had its status register written"
    expect_exit 2 unprotect 24LC02
    expect_in err "bexil: the 24LC02 has no block protection to clear"
}

# blank-check: 0 when every byte reads 0xFF, else 1 with the first other
# byte's address and how many there are.
case_blank_check() {
    bench "[box 25F080]\nchip = M25P80\nimage = f.bin\n[box 24C002]\nchip = 24LC02\nimage = e.bin\n[box 93C46B]\nchip = 93LC46B\nimage = w.bin\n"
    python3 -c "import sys; b = bytearray(b'\xff' * 1048576); b[0x12345] = 0x7F; b[0xFFFFF] = 0; \
open('f.bin', 'wb').write(b)"
    python3 -c "open('e.bin', 'wb').write(b'\xff' * 256)"
    pattern 128 1 w.bin
    local serial usage status message
    while IFS='|' read -r serial usage status message; do
        # shellcheck disable=SC2086
        expect_exit "$status" -p "$serial" blank-check $usage
        expect_empty out
        if [[ -z $message ]]; then expect_empty err; else expect_in err "bexil: $serial: $message"; fi
    done <<'TABLE'
25F080|M25P80|1|the M25P80 is not blank: 2 bytes are not 0xFF, the first at 0x012345 (0x7F)
25F080|M25P80 --offset 0x12346|1|the M25P80 is not blank: 1 byte is not 0xFF, the first at 0x0FFFFF (0x00)
25F080|M25P80 --offset 0x12346 --length 0xEDCB9|0|
24C002|24lc02|0|
93C46B|93LC46B|1|the 93LC46B is not blank: 127 bytes are not 0xFF, the first at 0x0000
TABLE
}

# "-" as the file: a read's bytes alone on standard output, a write's and a
# verify's from standard input.
case_standard_streams() {
    bench "[box 24C002]\nchip = 24LC02\nimage = e.bin\n[box 25F080]\nchip = M25P80\nimage = f.bin\n"
    pattern 256 1 e.bin
    pattern 1048576 2 f.bin
    expect_exit 0 -p 24C002 -v read 24LC02 -
    same_bytes out e.bin
    expect_in err "Read done."
    expect_exit 0 -p 25F080 read M25P80 -
    same_bytes out f.bin
    expect_empty err
    expect_exit 0 -p 25F080 read M25P80 - --offset 0x100 --length 0x10
    dd if=f.bin of=expected bs=16 skip=16 count=1 status=none
    same_bytes out expected
    [[ ! -e ./- ]] || fail "a read to standard output made a file named -"
    pattern 256 3 new.bin
    "$program" -p 24C002 write 24LC02 - <new.bin >out 2>err || fail "write from standard input: $?"
    same_bytes e.bin new.bin
    "$program" -p 24C002 verify 24LC02 - <new.bin >out 2>err || fail "verify from standard input: $?"
    pattern 256 4 other.bin
    "$program" -p 24C002 verify 24LC02 - <other.bin >out 2>err
    [[ $? -eq 1 ]] || fail "verify of other bytes from standard input did not end with 1"
    expect_in err "differ from -"
    head -c 100 new.bin | "$program" -p 24C002 write 24LC02 - >out 2>err
    [[ $? -eq 1 ]] || fail "a short standard input did not end with 1"
    expect_in err "bexil: 24C002: standard input is too short for the 24LC02: 100 bytes, 256 needed"
    printf '\x01\x02\x03\x04' | "$program" -p 24C002 write 24LC02 - --offset 8 --length 4 >out 2>err ||
        fail "a region from standard input: $?"
    python3 -c "b = bytearray(open('new.bin','rb').read()); b[8:12] = bytes([1, 2, 3, 4]); open('expected','wb').write(b)"
    same_bytes e.bin expected
}

# --version, and a command bexil does not know.
case_version_and_commands() {
    local version
    version=$(sed -n 's/^project(bexil VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
    expect_exit 0 --version
    [[ $(cat out) == "bexil $version" ]] || fail "--version printed '$(cat out)', not 'bexil $version'"
    expect_empty err
    local usage word
    while IFS='|' read -r usage word; do
        # shellcheck disable=SC2086
        expect_exit 2 $usage
        expect_in err "bexil: unknown command '$word': the commands are chips, list, probe, temperature, erase, unprotect, blank-check, production, read, write, verify"
        [[ $(grep -c . err) -eq 2 ]] || fail "bexil $usage: more than one line about it"
    done <<'TABLE'
frobnicate|frobnicate
-p 1 -v flash x.bin|flash
Read 24LC02 x.bin|Read
TABLE
}

# The bash completion: commands, options, chip names in any case, boxes, files.
case_completion() {
    bench "[box 00A1B2]\nchip = 24LC02\n[box 25F080]\nchip = M25P80\n"
    touch firmware.bin
    # shellcheck source=../../cli/completion/bexil.bash
    source "$here/../../cli/completion/bexil.bash"
    complete -p bexil | grep -q _bexil || fail "the completion is not registered for bexil"
    local line present absent word
    # Words after the program; ^ is an empty word under the cursor.
    while IFS='|' read -r line present absent; do
        read -ra COMP_WORDS <<<"$program ${line//^/}"
        [[ $line == *^ ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _bexil
        for word in $present; do
            [[ " ${COMPREPLY[*]} " == *" $word "* ]] || fail "'bexil $line' does not offer $word: ${COMPREPLY[*]}"
        done
        for word in $absent; do
            [[ " ${COMPREPLY[*]} " != *" $word "* ]] || fail "'bexil $line' offers $word"
        done
    done <<'TABLE'
^|chips list probe temperature erase unprotect blank-check read write verify production|--version
--|--version --all --json|--count
production ^|write|read auto
production --|--count --all --json|--offset
production --count 3 write ^|auto M25P80|firmware.bin write
production write M25P80 fir|firmware.bin|M25P80
production write M25P80 firmware.bin --|--fill --offset --chip|--no-verify --force --count
erase M25P80 --|--all --json|--fill
bl|blank-check|read
--|--version --programmer --verbose --help|--offset
read ^|auto 24LC02 24LC512 93LC46B M25P80 DS18B20|firmware.bin
read 24lc5|24LC512|24LC02 M25P80
-p 25F080 erase m|M25P80|24LC02
read M25P80 fir|firmware.bin|M25P80
read --chip ^|auto M25P80|firmware.bin
read --chip m25p80 fi|firmware.bin|M25P80
write M25P80 firmware.bin --|--offset --length --no-verify --fill --chip|--names --force
chips --|--names|--offset
-p ^|00A1B2 25F080|read
read M25P80 x.bin --offset ^||auto M25P80 firmware.bin
read 93LC46C x.bin --org ^|8 16|auto 93LC46C x.bin
blank-check 93LC46C --|--org --offset|--force
temperature ^|auto DS18S20 DS1822 DS18B20|M25P80 24LC02
temperature --|--chip --programmer|--offset
TABLE
}

"case_$case_name"
if [[ $failures -ne 0 ]]; then
    echo "$case_name: $failures failed"
    exit 1
fi
echo "$case_name: passed"
