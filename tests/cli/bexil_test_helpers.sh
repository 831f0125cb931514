# What bexil's shell tests share: a failure count, bexil run with its output
# kept, checks on files, recognisable data and a bench. Sourced after
# `program` (the bexil to run) and `work` (the bench folder) are set.
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# expect_usage_errors <<TABLE: each line ARGUMENTS|MESSAGE is a usage error
# (exit code 2) that says "bexil: MESSAGE".
expect_usage_errors() {
    local usage message
    while IFS='|' read -r usage message; do
        # shellcheck disable=SC2086
        expect_exit 2 $usage
        expect_in err "bexil: $message"
    done
}
# expect_exit CODE COMMAND...: runs bexil, keeping its output in out and err.
expect_exit() {
    local wanted=$1
    shift
    "$program" "$@" >out 2>err
    local status=$?
    if [[ $status -ne $wanted ]]; then
        fail "bexil $* ended with $status, expected $wanted"
        sed 's/^/  stderr: /' err
    fi
}
skip() {
    echo "SKIPPED: $*"
    exit 77
}
expect_in() {  # FILE TEXT
    grep -qF -- "$2" "$1" || { fail "$1 lacks '$2'"; sed 's/^/  /' "$1"; }
}
expect_empty() {
    [[ ! -s "$1" ]] || { fail "$1 is not empty"; sed 's/^/  /' "$1"; }
}
same_bytes() {  # A B
    cmp -s "$1" "$2" || fail "$1 and $2 differ"
}
# A file of N recognisable bytes, different for every seed.
pattern() {  # N SEED FILE
    python3 -c "import sys; n, s = int(sys.argv[1]), int(sys.argv[2]); \
sys.stdout.buffer.write(bytes((i * 7 + s * 31 + (i >> 8)) & 0xFF for i in range(n)))" "$1" "$2" >"$3"
}
# wait_for PID COMMAND...: until COMMAND succeeds, as long as the process PID
# runs; its status is COMMAND's last. No count of tries: a loaded machine may
# take long, and the test's time-out ends a wait that never ends.
wait_for() {
    local pid=$1
    shift
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || { "$@"; return; }
        sleep 0.05
    done
}
# count_is N FILE TEXT: FILE holds TEXT on exactly N lines.
count_is() {
    [[ $(grep -c -- "$3" "$2") -eq $1 ]]
}
bench() {
    printf '%b' "$1" >bench.ini
    export BEXIL_BENCH=$work/bench.ini
}
