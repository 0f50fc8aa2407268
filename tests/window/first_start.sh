#!/usr/bin/env bash
# A new player's first start in the real window: under a virtual X server, a real mouse click on the
# language screen writes the choice to prefs.xml, the loading screen holds its tip for the reading
# pause, the main menu opens, real clicks start a new game on hard, the level starts through the
# loading screen, and Escape plus a click on "Quit" ends the game by itself. The second start goes
# straight to the main menu, and closing the window ends the game too.
# usage: first_start.sh ASHVALE [WM_CLOSE_TOOL]. Exits 77 (skipped) only when no X server can be started.
set -u
exe=$1
wm_close=${2:-}
work=$(mktemp -d)
game="" xvfb=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
skip() { echo "SKIP: $*"; exit 77; }
fail() {
    echo "FAIL: $*"
    echo "--- game log"
    cat "$work/game.log" 2>/dev/null
    exit 1
}
# wait_for SECONDS COMMAND...: polls until the command succeeds or the time is up.
wait_for() {
    local end=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -ge "$end" ] && return 1
        sleep 0.1
    done
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
logged() { grep -qF "$1" "$work/game.log"; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup.sh installs xvfb)"
command -v xdotool >/dev/null || skip "xdotool is not installed (scripts/setup.sh installs it)"

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
wait_for 30 test -s "$work/display" || skip "no X server could be started: $(tail -3 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy

"$exe" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
wait_for 60 logged "scene 'LanguageScene' started" || fail "the title never led to the language scene"
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ashvale$' | head -1)
[ -n "$win" ] || fail "no window named Ashvale"
eval "$(xdotool getwindowgeometry --shell "$win")"

# A point on the 1280x720 reference layout, in this window's pixels.
click_at() {
    xdotool mousemove --window "$win" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 720))
    sleep 0.2
    xdotool click 1
}
click_at 640 170 # ENGLISH
has_language() { grep -q 'key="Language" value="English"' "$work/data/prefs.xml" 2>/dev/null; }
wait_for 20 has_language || fail "the click on ENGLISH wrote no Language preference"
chosen=$(now_ms)
grep -q 'key="LanguageScene" value="1"' "$work/data/prefs.xml" || fail "LanguageScene was not set to 1"
wait_for 90 logged "scene 'MainMenu' started" || fail "the language choice never led to the main menu"
waited=$(($(now_ms) - chosen))
[ "$waited" -ge 3000 ] || fail "the menu came after ${waited} ms: the loading screen's reading pause is missing"

# The menu's opening (a black cover for three seconds), then New game, Hard, free look, Ashvale style.
sleep 3.8
click_at 310 244 # NEW GAME (nothing to continue yet)
sleep 0.6
click_at 995 370 # HARD
sleep 0.6
click_at 610 480 # FREE LOOK
sleep 0.6
click_at 610 360 # ASHVALE STYLE
wait_for 20 logged "[MainMenu] a new game on hard starts in" || fail "the clicks did not start a new game on hard"
started=$(now_ms)
level=$(sed -n "s/.*a new game on hard starts in '\\([^']*\\)'.*/\\1/p" "$work/game.log" | head -1)
wait_for 90 logged "scene '$level' started" || fail "the level '$level' never started"
loading=$(($(now_ms) - started))
[ "$loading" -ge 3000 ] || fail "the level came after ${loading} ms: the loading screen's reading pause is missing"
grep -q 'key="InterfaceStyle" value="Ashvale"' "$work/data/prefs.xml" || fail "the new game wrote no control layout"

# Leaving: Escape asks, a click on "Quit" answers, and the game ends on its own with status 0.
sleep 0.5
xdotool key --window "$win" Escape
wait_for 20 logged "[QuitDialog] asks whether to leave" || fail "Escape in the level asked nothing"
click_at 780 410 # Quit
wait_for 30 bash -c "! kill -0 $game 2>/dev/null" || fail "the game did not end after Quit"
wait "$game"
status=$?
game=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
logged "[QuitDialog] the player left the game" || fail "the game ended without the quit dialog"
echo "first start: click on ENGLISH, loading screen for ${waited} ms, main menu, new game on hard, level after ${loading} ms, quit"

if [ -z "$wm_close" ]; then
    echo "second start not tried: no window-close tool was built (libx11-dev missing)"
    exit 0
fi
"$exe" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game=$!
wait_for 90 logged "scene 'MainMenu' started" || fail "the second start did not reach the main menu"
logged "scene 'LanguageScene' started" && fail "the second start asked for the language again"
win=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ashvale$' | head -1)
[ -n "$win" ] || fail "no window named Ashvale on the second start"
"$wm_close" "$win" || fail "could not ask the window to close"
wait_for 30 bash -c "! kill -0 $game 2>/dev/null" || fail "the game did not end when its window was closed"
wait "$game"
status=$?
game=""
[ "$status" -eq 0 ] || fail "closing the window ended the game with status $status"
echo "second start: straight to the main menu; closing the window ends the game"
