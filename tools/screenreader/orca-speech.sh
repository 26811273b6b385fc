#!/usr/bin/env bash
# Shows what the Orca screen reader says while the KX-5N desktop program is driven from the
# keyboard on a private Xvfb display. Orca runs with no speech synthesizer: every utterance is
# taken from the "SPEECH OUTPUT" lines of its debug log, grouped by the step that caused it.
#
#   ./orca-speech.sh                 # every scenario, in order
#   ./orca-speech.sh arrows commit   # only these, in the order given
#   ./orca-speech.sh --list          # the scenario names
#
# Settings (environment):
#   KX5N_BIN          the program (default build/default/bin/kx5n of this checkout)
#   KX5N_RESOURCES    folder with SysInfo.Ini, English.Ini, ... (default: beside KX5N_BIN,
#                     else the checkout's resources)
#   OUT               folder for speech.txt, the screenshots and Orca's log
#                     (default: build/screenreader of this checkout)
#   RIG_DISPLAY       X display number to try first (default 97; the next free one is taken)
#   STEP_WAIT         seconds to wait at least after each step (default 1.5)
#   STEP_TIMEOUT      seconds to wait at most for Orca to go quiet after a step (default 15)
#   KEY_ECHO=1        let Orca also speak the names of the keys pressed (off by default, so
#                     that every line quoted comes from the program's own accessible objects)
#   KEEP_WORK=1       keep the scratch folder (program copy, Orca prefs, full log)
#   RADIO_SIM=1       a simulated radio at 2400 baud on the program's port, so that "read" reads
#
# Exit code: 0 when Orca spoke in the program, 1 when it never logged any speech for a step,
# 2 when the set-up failed (display, buses, Orca or the program did not come up).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$(dirname "$0")/../.." && pwd)
KX5N_BIN=${KX5N_BIN:-$checkout/build/default/bin/kx5n}
OUT=${OUT:-$checkout/build/screenreader}
STEP_WAIT=${STEP_WAIT:-1.5}
STEP_TIMEOUT=${STEP_TIMEOUT:-15}
KEY_ECHO=${KEY_ECHO:-0}
KEEP_WORK=${KEEP_WORK:-0}

ALL_SCENARIOS=(arrows commit escape list open read)

say() { printf '%s\n' "$*" >&2; }
die() {
    say "orca-speech: $*"
    exit 2
}

# ---------------------------------------------------------------------------------------------
# What this run started, and how it is ended again.

work=""
pids=()     # processes started here, ended in reverse order
# Every process started here, and every one that the private buses start on its behalf, carries
# this variable; the clean-up ends those too (by their id), and no others.
ORCA_RIG_RUN="orca-rig-$$-$(date +%s%N)"
export ORCA_RIG_RUN

end_pid() {
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for i in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.2
    done
    kill -KILL "$pid" 2>/dev/null
}

marked_pids() {
    local d pid
    for d in /proc/[0-9]*; do
        pid=${d#/proc/}
        [[ $pid == "$$" ]] && continue
        grep -qsxz "ORCA_RIG_RUN=$ORCA_RIG_RUN" "$d/environ" && echo "$pid"
    done
}

cleanup() {
    local rc=$? i pid
    trap - EXIT INT TERM
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        end_pid "${pids[i]}"
    done
    for pid in $(marked_pids); do
        kill -TERM "$pid" 2>/dev/null
    done
    sleep 0.5
    for pid in $(marked_pids); do
        kill -KILL "$pid" 2>/dev/null
    done
    if [[ -n $work && -d $work ]]; then
        [[ -f $work/orca-debug.log ]] && cp "$work/orca-debug.log" "$OUT/orca-debug.log"
        [[ -f $work/kx5n.log ]] && cp "$work/kx5n.log" "$OUT/kx5n.log"
        if [[ $KEEP_WORK == 1 ]]; then
            say "orca-speech: scratch folder kept: $work"
        else
            rm -rf "$work"
        fi
    fi
    exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---------------------------------------------------------------------------------------------
# Steps: keys to the focused window, then Orca's speech for them.

log=""      # Orca's debug log
speech=""   # the report: speech lines grouped by step
spoken=0    # number of steps after which Orca said something
steps=0

size() { stat -c %s "$log" 2>/dev/null || echo 0; }

# Orca's work so far: the events it processed and what it said. The log also grows by itself
# (the status bar's clock renames a label every second, which Orca ignores), so its size
# does not tell.
activity() { grep -c -a -E 'vvvvv PROCESS|SPEECH OUTPUT' "$log" 2>/dev/null || echo 0; }

# Waits at least STEP_WAIT seconds, then until Orca has processed no event for a second, at most
# STEP_TIMEOUT seconds in all.
settle() {
    local start now last still=0 cur
    start=$(date +%s%N)
    sleep "$STEP_WAIT"
    last=$(activity)
    while :; do
        sleep 0.25
        cur=$(activity)
        if [[ $cur == "$last" ]]; then
            still=$((still + 1))
            ((still >= 4)) && return 0
        else
            still=0
            last=$cur
        fi
        now=$(date +%s%N)
        if (((now - start) / 1000000000 >= STEP_TIMEOUT)); then
            say "orca-speech: Orca still busy after ${STEP_TIMEOUT}s"
            return 1
        fi
    done
}

# The SPEECH OUTPUT lines of the log from byte offset $1 on, without time stamp and voice
# details. Orca writes each as "SPEECH OUTPUT: 'TEXT'" followed by the voice as {...} or [{...}];
# a TEXT with line breaks goes on over the next lines, joined here with \n.
speech_since() {
    tail -c +"$(($1 + 1))" "$log" | awk -v end="'( voice=[^ {[]*)? ?[[{].*[]}]$" '
        / - SPEECH OUTPUT: / {
            line = $0; sub(/^.* - SPEECH OUTPUT: /, "SPEECH OUTPUT: ", line)
            if (line ~ end) print line; else { more = 20; buf = line }
            next
        }
        more > 0 { buf = buf "\\n" $0; more--; if ($0 ~ end || more == 0) { print buf; more = 0 } }' |
        sed -E "s/^(.*')( voice=[^ {[]*)? ?[[{].*[]}]\$/\\1\\2/"
}

last_speech="" # what the last step made Orca say
app_pid=""     # the program
orca_pid=""
record() { # LABEL OFFSET
    local label=$1 offset=$2 lines
    lines=$(speech_since "$offset")
    last_speech=$lines
    steps=$((steps + 1))
    {
        echo "-- $label"
        if [[ -n $lines ]]; then
            echo "$lines"
        else
            echo "   (Orca said nothing)"
        fi
    } | tee -a "$speech"
    [[ -n $lines ]] && spoken=$((spoken + 1))
    return 0
}

# step LABEL ACTION...  where an ACTION is an xdotool key name (Right, ctrl+o, alt+Down),
# "type:TEXT" to type TEXT or "sleep:SECONDS" to wait.
step() {
    local label=$1 offset a
    shift
    kill -0 "$orca_pid" 2>/dev/null || die "Orca is no longer running (before step '$label')"
    [[ -z $app_pid ]] || kill -0 "$app_pid" 2>/dev/null ||
        die "the program is no longer running (before step '$label'); see kx5n.log"
    offset=$(size)
    for a in "$@"; do
        case $a in
        type:*) timeout 20 xdotool type --delay 150 -- "${a#type:}" ;;
        sleep:*) sleep "${a#sleep:}" ;;
        *) timeout 10 xdotool key --clearmodifiers --delay 150 "$a" ;;
        esac || say "orca-speech: xdotool failed or timed out on '$a'"
        sleep 0.3
    done
    settle
    record "$label" "$offset"
}

# wait_speech LABEL SECONDS: no key; waits until Orca says something (at most SECONDS), as when
# the program answers late.
wait_speech() {
    local label=$1 max=$2 offset start
    offset=$(size)
    start=$(date +%s)
    while [[ -z $(speech_since "$offset") ]] && (($(date +%s) - start < max)); do
        sleep 0.5
    done
    settle
    record "$label" "$offset"
}

shot() {
    timeout 20 import -window root "$OUT/shot-$1.png" 2>/dev/null ||
        say "orca-speech: no screenshot $1"
}

heading() {
    echo | tee -a "$speech"
    echo "== $1" | tee -a "$speech"
    close_leftovers
}

# A window that an earlier scenario left open (a dialog, a message) is closed with Escape, so
# that each scenario starts in the main window.
close_leftovers() {
    local i
    [[ -n $app_pid ]] || return 0
    for i in 1 2 3; do
        (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) > 1)) || return 0
        step "(set-up) Escape: close a window left open" Escape
    done
}

# Back to channel 1's RX Frequency cell.
home() {
    step "(set-up) ctrl+Home, Right: channel 1, RX Frequency" ctrl+Home Right
}

committed=0
commit_channel_1() {
    step "type 146.52" type:146.52
    step "Return" Return
    committed=1
}

# ---------------------------------------------------------------------------------------------
# The scenarios.

sc_arrows() {
    heading "1 arrows: Right, Right, Down, Left in the grid"
    home
    step "Right" Right
    step "Right" Right
    step "Down" Down
    step "Left" Left
    shot 1
}

sc_commit() {
    heading "2 commit: 146.52 Return on channel 1 RX Frequency, then Right"
    home
    commit_channel_1
    step "Right" Right
    shot 2
}

sc_escape() {
    heading "3 escape: F2 opens the cell editor, Escape leaves it"
    home
    step "F2" F2
    shot 3
    step "Escape" Escape
    shot 3-end
}

sc_list() {
    heading "4 list: Alt+Down on channel 1 TX Power, then Escape"
    home
    if [[ $committed == 0 ]]; then
        commit_channel_1
        home
    fi
    step "Right x4 to TX Power" Right Right Right Right
    step "alt+Down" alt+Down
    shot 4
    step "Escape" Escape
    shot 4-end
}

# Ctrl+O, and with unsaved changes (scenario 2) the program's question whether to save them
# first: Escape answers "not now" and the file dialog follows.
open_dialog() { # LABEL SHOT
    step "$1" ctrl+o
    if [[ $last_speech == *"save the changes"* ]]; then
        shot "$2"
        step "Escape (no, do not save)" Escape
    fi
}

sc_open() {
    heading "5 open: Ctrl+O, type 'alp' (alpha.dat, alpine.dat), Escape, Escape, Down; then open alpha.dat with Return"
    home
    open_dialog "ctrl+o" 5-question
    step "type alp" type:alp
    shot 5
    step "Escape (1)" Escape
    step "Escape (2)" Escape
    step "Down in the grid" Down
    shot 5-end
    # The same with Return: pick alpha.dat from the completion list and open it.
    open_dialog "ctrl+o (again)" 5-question-again
    step "type alp" type:alp
    step "Down (into the completion list)" Down
    # Return in the completion list takes the name and opens the file at once.
    step "Return (alpha.dat: the dialog opens it)" Return
    shot 5-opened
    step "Down in the grid" Down
    step "Up in the grid" Up
}

sc_read() {
    heading "6 read: Ctrl+R, Return (OK, once the port is open)"
    step "ctrl+r" ctrl+r
    shot 6-window
    step "Return (OK)" Return
    wait_speech "(no key: what follows, at most 30 s)" 30
    shot 6
    step "Return (close the message)" Return
    shot 6-end
}

# ---------------------------------------------------------------------------------------------

if [[ ${1:-} == --list ]]; then
    printf '%s\n' "${ALL_SCENARIOS[@]}"
    exit 0
fi
scenarios=("$@")
((${#scenarios[@]})) || scenarios=("${ALL_SCENARIOS[@]}")
for s in "${scenarios[@]}"; do
    declare -F "sc_$s" >/dev/null || die "no scenario '$s' (one of: ${ALL_SCENARIOS[*]})"
done

for tool in Xvfb xdotool import dbus-daemon orca /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || die "missing $tool; apt-get install orca xvfb xdotool" \
        "dbus-x11 at-spi2-core imagemagick python3-pyatspi"
done
[[ -x $KX5N_BIN ]] || die "no program at $KX5N_BIN"
if [[ -z ${KX5N_RESOURCES:-} ]]; then
    KX5N_RESOURCES=$(dirname "$KX5N_BIN")
    [[ -f $KX5N_RESOURCES/SysInfo.Ini ]] || KX5N_RESOURCES=$checkout/resources
fi
[[ -f $KX5N_RESOURCES/SysInfo.Ini ]] || die "no SysInfo.Ini in $KX5N_RESOURCES"
# Another Orca of this user would make ours refuse to start; it is not ours to end.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    die "another Orca is running for this user (pid $(pgrep -u "$(id -u)" -x orca | tr '\n' ' '))"
fi

mkdir -p "$OUT"
rm -f "$OUT"/shot-*.png "$OUT/speech.txt" "$OUT/orca-debug.log" "$OUT/kx5n.log"
work=$(mktemp -d /tmp/orca-rig.XXXXXX)
log=$work/orca-debug.log
speech=$OUT/speech.txt
: >"$speech"
mkdir -p "$work/home" "$work/run" "$work/prog" "$work/orca-prefs"
chmod 700 "$work/run"

export HOME=$work/home
export XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/run
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER GTK_MODULES
# No speech synthesizer: Orca's speech-dispatcher client finds no server and may not start one
# (with one, an Xvfb session without sound hung Orca on its first long utterance). Orca still
# logs every utterance as "SPEECH OUTPUT".
export SPEECHD_ADDRESS="unix_socket:$work/run/no-speech-dispatcher.sock" SPEECHD_CMD=/bin/false

# The display: the first free one from RIG_DISPLAY on.
n=${RIG_DISPLAY:-97}
while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
disown $!
export DISPLAY=:$n
for _ in $(seq 50); do
    timeout 2 xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.2
done
timeout 2 xdotool getdisplaygeometry >/dev/null 2>&1 || die "Xvfb did not start on :$n"

# The private session bus, and the accessibility bus beside it.
dbus-daemon --session --nofork --print-address=3 3>"$work/dbus.address" >"$work/dbus.log" 2>&1 &
pids+=($!)
disown $!
for _ in $(seq 50); do
    [[ -s $work/dbus.address ]] && break
    sleep 0.1
done
[[ -s $work/dbus.address ]] || die "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/dbus.address")
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
pids+=($!)
disown $!
sleep 1

# Orca, with fresh preferences and its debug log written line by line (Python's own buffer
# would otherwise hold the last lines of a step until the next one).
cat >"$work/orca-line-buffered.py" <<'EOF'
import builtins, os, runpy, sys
target = os.environ["ORCA_RIG_LOG"]
real_open = builtins.open
def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if file == target and "w" in mode and buffering == -1:
        buffering = 1
    return real_open(file, mode, buffering, *args, **kwargs)
builtins.open = line_buffered_open
sys.argv = ["/usr/bin/orca"] + sys.argv[1:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
EOF
orca_args=(-u "$work/orca-prefs" --debug-file="$log")
[[ $KEY_ECHO == 1 ]] || orca_args+=(-d key-echo)
ORCA_RIG_LOG=$log /usr/bin/python3 "$work/orca-line-buffered.py" "${orca_args[@]}" \
    >"$work/orca.out" 2>&1 &
pids+=($!)
disown $!
orca_pid=$!
for _ in $(seq 100); do
    grep -qs "ORCA: Starting ATSPI registry" "$log" && break
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.2
done
grep -qs "ORCA: Starting ATSPI registry" "$log" || {
    cat "$work/orca.out" >&2
    die "Orca did not start"
}
{
    echo "Orca's speech, $(date '+%Y-%m-%d %H:%M:%S'), Orca $(orca --version 2>/dev/null)"
    echo "program: $KX5N_BIN, built $(date -r "$KX5N_BIN" '+%Y-%m-%d %H:%M:%S')," \
        "sha256 $(sha256sum "$KX5N_BIN" | cut -c1-16)"
    if commit=$(git -C "$(dirname "$KX5N_BIN")" log -1 --format='%h %s' 2>/dev/null); then
        echo "HEAD of its checkout: $commit"
    fi
    echo "key echo: $([[ $KEY_ECHO == 1 ]] && echo on || echo off)"
} | tee -a "$speech"
heading "start-up"
offset=0
settle
record "Orca started" "$offset"
spoken=0 steps=0 # only the program's steps count

# The program, from a scratch copy of its folder (it writes its settings file there when it
# closes), with two data files for the file dialog's completion.
cp "$KX5N_BIN" "$work/prog/kx5n"
cp "$KX5N_RESOURCES"/*.Ini "$work/prog/"
cp "$KX5N_RESOURCES"/*.html "$work/prog/" 2>/dev/null
# RADIO_SIM=1: a simulated radio at 2400 baud on a pseudo-terminal, which the program's port names.
if [[ ${RADIO_SIM:-} == 1 ]]; then
    "$(dirname "$KX5N_BIN")/kx5n-radiosim" --pace --link "$work/radio" >"$work/radiosim.log" 2>&1 &
    pids+=($!)
    for _ in 1 2 3 4 5 6 7 8 9 10; do [[ -e $work/radio ]] && break; sleep 0.3; done
    sed -i "s|^Com=.*|Com=$work/radio|" "$work/prog/SysInfo.Ini"
fi
cli=$(dirname "$KX5N_BIN")/kx5n-cli
for name in alpha alpine; do
    if [[ -x $cli ]]; then
        "$cli" new -o "$work/prog/$name.dat" >/dev/null 2>&1
    fi
    # Without the tool, any 2064 bytes will do: the program may call the file damaged.
    [[ -s $work/prog/$name.dat ]] || head -c 2064 /dev/zero >"$work/prog/$name.dat"
done
offset=$(size)
(cd "$work/prog" && QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    exec ./kx5n >"$work/kx5n.log" 2>&1) &
pids+=($!)
disown $!
app_pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -1)
[[ -n $main ]] || die "the program's window did not appear (see $work/kx5n.log)"
sleep 2
# A start-up message box would be a second window of the program: Return closes it.
if (($(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l) > 1)); then
    shot 0-startup-message
    timeout 5 xdotool key Return
    sleep 1
fi
# There is no window manager: the program's window is given the keyboard here.
timeout 10 xdotool windowfocus --sync "$main" || say "orca-speech: could not focus the window"
settle
record "program started and focused" "$offset"
shot 0

for s in "${scenarios[@]}"; do
    "sc_$s"
done

echo
say "orca-speech: $spoken of $steps steps had speech; report in $speech"
if ((spoken == 0)); then
    say "orca-speech: Orca never logged any speech"
    exit 1
fi
exit 0
