#!/bin/sh
# Counts how often an idle PELIX wakes up: while the program is stopped at main, and
# while the program sleeps with the terminal handed over to it. A wake-up is a
# voluntary context switch of PELIX (all its threads), read from /proc over a few
# seconds. Prints one figure a line; the goal is 0 a second in both states.
#
#   bench/idle_wakeups.sh [BUILD_DIR] [SECONDS]     (defaults: build, 3)
set -eu

build=$(cd "${1:-build}" && pwd)
seconds=${2:-3}
pelix="$build/pelix"
[ -x "$pelix" ] || { echo "no pelix in $build" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d)
socket="pelix-idle-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cat > "$work/sleeper.c" <<'PROGRAM'
#include <unistd.h>
int main(void)
{
    int rounds = 0;
    for (;;) {
        sleep(100);
        rounds++;
    }
    return rounds;
}
PROGRAM
gcc -g -O0 -no-pie -o "$work/sleeper" "$work/sleeper.c"

switches() {
    total=0
    for task in /proc/"$1"/task/*; do
        n=$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$task/status")
        total=$((total + n))
    done
    echo "$total"
}

# Waits (bounded) until the pane shows the text.
wait_for() {
    i=0
    until tmux -L "$socket" capture-pane -p | grep -q "$1"; do
        i=$((i + 1))
        [ $i -lt 300 ] || { echo "pelix never showed: $1" >&2; exit 1; }
        sleep 0.1
    done
}

measure() {
    before=$(switches "$pid")
    sleep "$seconds"
    after=$(switches "$pid")
    echo "$1: $(( (after - before) / seconds )) wake-ups a second ($((after - before)) in ${seconds} s)"
}

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
    "sh -c 'echo \$\$ > pelix.pid; exec \"$pelix\" ./sleeper'"
wait_for "F8 Step"
pid=$(cat "$work/pelix.pid")

tmux -L "$socket" send-keys F8
wait_for " 4:1 "
sleep 0.5
measure "stopped"

tmux -L "$socket" send-keys C-F9
sleep 0.5   # past the hand-over delay: the program has the terminal
measure "program sleeps"
