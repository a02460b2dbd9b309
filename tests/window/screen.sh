# A virtual screen of its own for one run of the game, for the checks that
# play it under Xvfb. Xvfb picks a free display number itself (-displayfd)
# and says which, so checks started side by side never reach for the same
# one, as the guesses of `xvfb-run -a` can. Source it, then:
#
#   have_screen                  true when Xvfb is installed
#   on_screen WIDTHxHEIGHT CMD…  runs CMD with DISPLAY on a new screen of that
#                                size (24-bit), then closes the screen; CMD's status

have_screen() { command -v Xvfb >/dev/null 2>&1; }

on_screen() {
    local size=$1
    shift
    local dir server number="" status
    dir=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    server=$!
    # The number comes as one line once the screen takes clients.
    for _ in $(seq 200); do
        read -r number <"$dir/display" 2>/dev/null && [ -n "$number" ] && break
        number=""
        kill -0 "$server" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$number" ]; then
        echo "on_screen: Xvfb did not start: $(tail -3 "$dir/xvfb.log")" >&2
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
        rm -rf "$dir"
        return 1
    fi
    DISPLAY=":$number" "$@"
    status=$?
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -rf "$dir"
    return "$status"
}
