# Sourced: start_private_display WORK-FOLDER [GEOMETRY] starts Xvfb on a free
# display number, exports DISPLAY and sets private_display_pid; the caller
# kills that process when done.
start_private_display() {
    local work=$1 geometry=${2:-1280x1024x24} number
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    private_display_pid=$!
    if ! read -r -t 20 number <"$work/display"; then
        echo "Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        kill "$private_display_pid" 2>/dev/null || true
        return 1
    fi
    export DISPLAY=":$number"
}
