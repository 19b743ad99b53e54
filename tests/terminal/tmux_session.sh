# A tmux session for the terminal tests, sourced by them: play a program in a pane as a user
# would, and check what only a terminal shows. What the programs write is the end-to-end tests'
# business; here it is only the play: each answer on the screen before the next line is typed,
# what is typed shown once (the terminal's echo, never the program's), and the letters of the
# screen's character set. Without tmux, the sourcing script reports itself skipped.

# CTest reports status 77 as a skip.
command -v tmux >/dev/null || { echo "tmux is not installed: skipped" >&2; exit 77; }
server="console-test-$$"
session=0  # each play has a session of its own: test1, test2...
export LC_ALL=C.UTF-8  # the terminal shows UTF-8; a test may start a program in another locale
trap 'tmux -L "$server" kill-server 2>/dev/null || true' EXIT

fail() {
  printf '%s\nscreen:\n%s\n' "$1" "$(screen)" >&2
  exit 1
}

# The pane as text, trailing blanks and empty lines at the end dropped.
screen() {
  tmux -L "$server" capture-pane -p -t "test$session" | sed 's/[[:space:]]*$//' |
    sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

# Waits until the screen changes from $1 and then holds still: the program has answered.
wait_for_answer() {
  local before=$1 shown
  for _ in $(seq 200); do
    sleep 0.05
    shown=$(screen)
    if [[ $shown != "$before" ]]; then
      sleep 0.2
      [[ $(screen) == "$shown" ]] && return 0
    fi
  done
  fail "no answer came"
}

# Waits until the program has ended and its exit status is on the screen.
wait_for_exit() {
  for _ in $(seq 200); do
    [[ $(screen) == *"exit status"* ]] && return 0
    sleep 0.05
  done
  fail "the program did not end"
}

# A new session for the command $1, then the previous one closed: the server exits with its last
# session, and a command sent while it exits fails ("server exited unexpectedly").
start() {
  local previous=$session
  session=$((session + 1))
  tmux -u -L "$server" new-session -d -s "test$session" -x 100 -y 40 \
    "$1; echo \"exit status \$?\"; sleep 60"
  if ((previous > 0)); then
    tmux -L "$server" kill-session -t "test$previous"
  fi
}

# Plays the command $1, typing each further argument as a line once the program has answered the
# one before; it must end with status 0, each typed line shown exactly once.
play() {
  local command=$1 line
  shift
  start "$command"
  wait_for_answer ""
  for line in "$@"; do
    [[ $(screen) != *"exit status"* ]] || fail "ended before $line was typed"
    local before
    before=$(screen)
    tmux -L "$server" send-keys -t "test$session" -l "$line"
    tmux -L "$server" send-keys -t "test$session" Enter
    wait_for_answer "$before"
  done
  wait_for_exit
  [[ $(screen | tail -n 1) == "exit status 0" ]] || fail "did not end with status 0"
  for line in "$@"; do
    [[ $(screen | grep -cxF -- "$line") == 1 ]] || fail "the typed line $line is not shown once"
  done
}

# Exchanges 3 and 7 with the swapper that the command $1 starts, whose accented prompt must
# show its letters.
play_swapper_showing_letters() {
  play "$1" "3 7"
  [[ $(screen) == *à*é* ]] || fail "the accented letters are not on the screen"
}
