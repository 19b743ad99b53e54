#!/usr/bin/env bash
# Plays the Windows swapper in a real terminal under Wine, which gives it a console: the accented
# prompt must show its letters, written to the console in UTF-16, and the run end with status 0.
# Usage: wine_console_test.sh <swapper.exe> <the command that runs Wine...>, with WINEPREFIX set
set -euo pipefail
swapper=$1
shift

source "$(dirname "$0")/tmux_session.sh"

play_swapper_showing_letters "$(printf '%q ' "$@" "$swapper")"
echo "the Windows swapper shows its accented prompt on a console"
