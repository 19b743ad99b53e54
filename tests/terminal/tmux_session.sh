# A tmux session for the terminal tests, sourced by them: start a command in a pane, type into
# it, and read the screen. Without tmux, the sourcing script reports itself skipped.

# CTest reports status 77 as a skip.
command -v tmux >/dev/null || { echo "tmux is not installed: skipped" >&2; exit 77; }
server="console-test-$$"
export LC_ALL=C.UTF-8  # the terminal shows UTF-8; a test may start a program in another locale
trap 'tmux -L "$server" kill-server 2>/dev/null || true' EXIT

# The pane as text, trailing blanks and empty lines at the end dropped.
screen() {
  tmux -L "$server" capture-pane -p -t test | sed 's/[[:space:]]*$//' |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

wait_for() {
  for _ in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  printf 'never on the screen: %s\nscreen:\n%s\n' "$1" "$(screen)" >&2
  exit 1
}

expect_screen() {
  local shown
  shown=$(screen)
  if [[ "$shown" != "$1" ]]; then
    printf 'expected the screen:\n%s\n---- found:\n%s\n' "$1" "$shown" >&2
    exit 1
  fi
}

start() {
  tmux -L "$server" kill-session -t test 2>/dev/null || true
  tmux -u -L "$server" new-session -d -s test -x 100 -y 40 "$1; echo \"exit status \$?\"; sleep 60"
}

type_line() {
  tmux -L "$server" send-keys -t test -l "$1"
  tmux -L "$server" send-keys -t test Enter
}

# Starts swapper with the command $1 and exchanges 3 and 7: its prompt must be alone on the
# screen until then, showing its accented letters.
play_swapper_showing_letters() {
  start "$1"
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
}
