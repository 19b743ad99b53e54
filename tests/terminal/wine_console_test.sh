#!/usr/bin/env bash
# Plays the Windows swapper in a real terminal under Wine, which gives it a console: the accented
# prompt must show its letters, written to the console in UTF-16, and the run end with status 0.
# Usage: wine_console_test.sh <wine> <swapper.exe>, with WINEPREFIX set
set -euo pipefail
wine=$1 swapper=$2

source "$(dirname "$0")/tmux_session.sh"

start "'$wine' '$swapper'"
wait_for "Entrez deux nombre"
sleep 0.2
expect_screen "Entrez deux nombre à échanger"
type_line "3 7"
wait_for "exit status"
expect_screen "Entrez deux nombre à échanger
3 7
7
3
3
7
exit status 0"
echo "the Windows swapper shows its accented prompt on a console"
