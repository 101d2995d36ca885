# The window managers people run, each started on the display of
# start_display and waited for until it manages windows. Sourced by lib.sh.
# Usage: start_window_manager NAME, NAME one of
#   openbox   openbox with its default theme (the default)
#   none      no window manager at all
#   i3        i3, the main window tiled (i3 floats a window of fixed size
#             and dialogs unless told otherwise: a rule tells it)
#   i3-float  i3 with every window floating
#   i3-pixel  i3 as i3, with 2-pixel borders and no title bars
#   kwin      kwin_x11 with the Breeze decoration
#   metacity  metacity
#   xfwm4     xfwm4 with its settings service

# A window manager that names itself through _NET_SUPPORTING_WM_CHECK has
# taken the screen; wait for that, then for a moment of quiet.
wait_wm_named() {
  local check
  for _ in $(seq 300); do
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p')
    if [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '='; then
      sleep 0.5
      return 0
    fi
    sleep 0.1
  done
  return 1
}

start_openbox() {
  openbox >/dev/null 2>&1 &
  WM_PID=$!
  # openbox names itself on the root window more than once while it starts;
  # windows mapped before it settles are lost, so wait for two sightings.
  local seen=0
  for _ in $(seq 200); do
    if xprop -root _OB_THEME 2>/dev/null | grep -q '='; then
      seen=$((seen + 1)); [ $seen -ge 2 ] && return 0
    else
      seen=0
    fi
    sleep 0.1
  done
  return 1
}

start_i3() {
  local config=$XDG_RUNTIME_DIR/i3.config
  {
    echo '# i3 config file (v4)'
    echo 'font pango:DejaVu Sans 8'
    case $1 in
      i3-float) echo 'for_window [class=".*"] floating enable' ;;
      *) echo 'for_window [title="^Тарабон\. Программа-собеседник$"] floating disable' ;;
    esac
    if [ "$1" = i3-pixel ]; then
      echo 'default_border pixel 2'
      echo 'default_floating_border pixel 2'
    fi
  } >"$config"
  i3 -c "$config" >"$XDG_RUNTIME_DIR/i3.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root I3_SOCKET_PATH 2>/dev/null | grep -q '"' && { sleep 0.5; return 0; }
    sleep 0.1
  done
  return 1
}

# kwin_x11 and xfwm4 read their settings over the session bus: each gets
# one of its own, which ends with the display.
start_session_bus() {
  [ -n "${WM_BUS_PID:-}" ] && return 0
  eval "$(dbus-launch --sh-syntax)"
  WM_BUS_PID=$DBUS_SESSION_BUS_PID
  WM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS
  # The program under test keeps the session the test gave it.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
}

start_kwin() {
  start_session_bus
  DBUS_SESSION_BUS_ADDRESS=$WM_BUS_ADDRESS QT_QPA_PLATFORM=xcb KDE_FULL_SESSION=true \
    kwin_x11 --replace >"$XDG_RUNTIME_DIR/kwin.log" 2>&1 &
  WM_PID=$!
  wait_wm_named
}

start_metacity() {
  metacity --replace >"$XDG_RUNTIME_DIR/metacity.log" 2>&1 &
  WM_PID=$!
  wait_wm_named
}

start_xfwm4() {
  start_session_bus
  DBUS_SESSION_BUS_ADDRESS=$WM_BUS_ADDRESS /usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd >/dev/null 2>&1 &
  WM_XFCONF_PID=$!
  sleep 0.3
  DBUS_SESSION_BUS_ADDRESS=$WM_BUS_ADDRESS xfwm4 --replace >"$XDG_RUNTIME_DIR/xfwm4.log" 2>&1 &
  WM_PID=$!
  wait_wm_named
}

start_window_manager() {
  WINDOW_MANAGER=${1:-openbox}
  case $WINDOW_MANAGER in
    openbox) start_openbox ;;
    none) return 0 ;;
    i3 | i3-float | i3-pixel) start_i3 "$WINDOW_MANAGER" ;;
    kwin) start_kwin ;;
    metacity) start_metacity ;;
    xfwm4) start_xfwm4 ;;
    *) fail "no such window manager: $WINDOW_MANAGER" ;;
  esac || fail "$WINDOW_MANAGER did not start"
}

stop_window_manager() {
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null
  [ -n "${WM_XFCONF_PID:-}" ] && kill "$WM_XFCONF_PID" 2>/dev/null
  [ -n "${WM_BUS_PID:-}" ] && kill "$WM_BUS_PID" 2>/dev/null
  return 0
}
