# Shared by the terminal tests: tarabon-console in a tmux session of its own,
# the screen read back, and a failure shown with what was on it.
socket=$(mktemp -u)
# Anything more to remove at the end goes into this list.
cleanup=("$socket" "$socket.rc")
trap 'tmux -S "$socket" kill-server 2>/dev/null; rm -rf "${cleanup[@]}"' EXIT
fail() {
  echo "FAIL: $*" >&2
  tmux -S "$socket" capture-pane -p -t t 2>/dev/null | sed 's/^/  screen: /' >&2
  exit 1
}
# Ends this test's tmux server, if any, and waits until it is gone: a server
# still ending would take the next session with it.
end_server() {
  tmux -S "$socket" kill-server 2>/dev/null
  for _ in $(seq 100); do tmux -S "$socket" has-session 2>/dev/null || break; sleep 0.05; done
  rm -f "$socket"
}
screen() { tmux -S "$socket" capture-pane -p -t t; }
keys() { tmux -S "$socket" send-keys -t t "$@"; }
# Waits for the program's exit code, written by the session's shell, and
# checks it.
expect_exit() {
  for _ in $(seq 100); do [ -s "$socket.rc" ] && break; sleep 0.05; done
  [ "$(cat "$socket.rc" 2>/dev/null)" = "$1" ] || fail "exit code: $(cat "$socket.rc" 2>/dev/null), not $1"
}
