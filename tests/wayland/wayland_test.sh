#!/usr/bin/env bash
# The real tarabon in a Wayland session: a headless weston with Xwayland.
# Where the session has an X display too (as GNOME and KDE Plasma give), the
# program takes it; with only the Wayland display it runs natively. Either
# way it starts, says, opens and closes its dialogs and ends with exit 0,
# worked through the accessibility bus: nothing here can type into a
# Wayland window.
# Usage: wayland_test.sh TARABON
set -uo pipefail
TARABON=$(realpath "$1")
HERE=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  [ -s "$RUNTIME/weston.log" ] && tail -n 20 "$RUNTIME/weston.log" | sed 's/^/  weston: /' >&2
  exit 1
}

RUNTIME=$(mktemp -d)
chmod 700 "$RUNTIME"
export XDG_RUNTIME_DIR=$RUNTIME
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
socket=tarabon-test-$$
weston --backend=headless-backend.so --xwayland --socket="$socket" --width=1280 --height=1024 \
  --idle-time=0 >"$RUNTIME/weston.log" 2>&1 &
WESTON=$!
trap 'kill $WESTON 2>/dev/null; wait 2>/dev/null; rm -rf "$RUNTIME"' EXIT
for _ in $(seq 100); do
  [ -S "$RUNTIME/$socket" ] && grep -q 'xserver listening on display' "$RUNTIME/weston.log" && break
  sleep 0.1
done
[ -S "$RUNTIME/$socket" ] || fail "weston did not start"
xdisplay=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$RUNTIME/weston.log" | head -n 1)
[ -n "$xdisplay" ] || fail "weston started no Xwayland"
drive() { bash "$HERE/../a11y/with_bus.sh" /usr/bin/python3 "$HERE/../a11y/screen_reader.py" actions "$TARABON" "$@"; }

echo "== a Wayland session with Xwayland: the X display is taken"
WAYLAND_DISPLAY=$socket DISPLAY=$xdisplay drive || fail "the program under Xwayland"

echo "== only the Wayland display: native"
# Qt's Wayland platform leaves the protocol objects of libwayland-client and
# of an unloaded graphics module to the process's end; a sanitizer build
# would count them as the program's leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client drive end-in-help 2>"$RUNTIME/protocol.log" \
  || { cat "$RUNTIME/protocol.log" | grep -v '^\[' "$RUNTIME/protocol.log" | tail -n 40 >&2; fail "the program on Wayland alone"; }
grep -q 'xdg_toplevel@[0-9]*\.set_title("Тарабон. Программа-собеседник")' "$RUNTIME/protocol.log" \
  || fail "no Wayland window with the main window's caption"

echo "1 passed, 0 failed"
