#!/bin/bash
# Debian's gdb, except that a command line holding $STANDIN_MATCH never reaches it: the
# lines of $STANDIN_ANSWER answer it instead (a line that starts with ^ is the result
# record and gets the command's token). From then on, the sed expression
# $STANDIN_REWRITE, when set, edits every line gdb writes, so that gdb seems to hold what
# the answer claimed. Lets a test reach, on any machine, what only some machines' gdb
# does (refuse or take a write of the x87 registers, call the program's functions).
set -u
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
exec 3>&1

answer() {
    local token=${1%%[!0-9]*} line
    while IFS= read -r line; do
        [[ $line == ^* ]] && line=$token$line
        printf '%s\n' "$line"
    done <<<"$STANDIN_ANSWER"
    printf '(gdb) \n'
}

while IFS= read -r line || [[ -n $line ]]; do
    if [[ $line == *"$STANDIN_MATCH"* ]]; then
        : >"$state/answered"
        answer "$line" >&3
    else
        printf '%s\n' "$line"
    fi
done | gdb "$@" | while IFS= read -r line || [[ -n $line ]]; do
    if [[ -n ${STANDIN_REWRITE:-} && -e $state/answered ]]; then
        line=$(sed -E "$STANDIN_REWRITE" <<<"$line")
    fi
    printf '%s\n' "$line"
done
