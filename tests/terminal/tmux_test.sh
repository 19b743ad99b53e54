#!/usr/bin/env bash
# Plays guessing and swapper in a real terminal through tmux (see tmux_session.sh): the accented
# prompt of swapper shows its letters under a UTF-8 locale only.
# Usage: tmux_test.sh <guessing> <swapper> <fixed_secret preload library>, with the programs'
# emulator, if they need one, in CONSOLE_PROGRAMS_RUNNER
set -euo pipefail
runner=${CONSOLE_PROGRAMS_RUNNER:-}
guessing="$runner '$1'" swapper="$runner '$2'" preload=$3

source "$(dirname "$0")/tmux_session.sh"

play "env LD_PRELOAD='$preload' GUESSING_SECRET=42 $guessing" 50 150 20 42

play_swapper_showing_letters "env LC_ALL=C.UTF-8 $swapper"

# In the C locale the prompt's two bytes go out as they are, which a UTF-8 terminal cannot show.
play "env LC_ALL=C $swapper" "3 7"
[[ $(screen) != *à* && $(screen) != *é* ]] || fail "the C locale's bytes showed as letters"
echo "guessing and swapper play in a real terminal"
