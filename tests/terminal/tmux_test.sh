#!/usr/bin/env bash
# Plays guessing and swapper in a real terminal through tmux: each prompt is on the screen before
# anything is typed, what is typed appears once (the terminal's echo, never the program's), each
# run ends with status 0, and the accented prompt shows its letters under a UTF-8 locale only.
# Usage: tmux_test.sh <guessing> <swapper> <fixed_secret preload library>, with the programs'
# emulator, if they need one, in CONSOLE_PROGRAMS_RUNNER
set -euo pipefail
runner=${CONSOLE_PROGRAMS_RUNNER:-}
guessing="$runner '$1'" swapper="$runner '$2'" preload=$3

source "$(dirname "$0")/tmux_session.sh"

start "env LD_PRELOAD='$preload' GUESSING_SECRET=42 $guessing"
wait_for "donner un nombre entre 0 & 100"
sleep 0.2
expect_screen "donner un nombre entre 0 & 100"
type_line 50
wait_for "Trop grand"
type_line 150
wait_for "Ceci n'est pas"
type_line 20
wait_for "Trop petit"
type_line 42
wait_for "exit status"
expect_screen "donner un nombre entre 0 & 100

50
Trop grand ! Re-essayer :

150
Ceci n'est pas un nombre entre 0 et 100 ! Re-essayer

20
Trop petit ! Re-essayer :

42
YOUPI, tavik va te sucer pour ta win en 3 coups
exit status 0"

play_swapper_showing_letters "env LC_ALL=C.UTF-8 $swapper"

# In the C locale the prompt's two bytes go out as they are, which a UTF-8 terminal cannot show.
start "env LC_ALL=C $swapper"
wait_for "Entrez deux nombre"
sleep 0.2
prompt=$(screen)
if [[ $prompt == *"à"* || $prompt == *"é"* || $prompt != "Entrez deux nombre "*"changer" ]]; then
  printf 'expected the raw bytes of the prompt, found: %s\n' "$prompt" >&2
  exit 1
fi
echo "guessing and swapper behave in a real terminal"
