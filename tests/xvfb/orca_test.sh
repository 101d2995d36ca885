#!/usr/bin/env bash
# The real tarabon with the real Orca under Xvfb and openbox, in Russian:
# what a blind person hears at each step of a conversation.
# Usage: orca_test.sh TARABON [WORK_DIR]   (Orca's log is kept in WORK_DIR)
set -uo pipefail
TARABON=$1
HERE=$(dirname "$0")
. "$HERE/lib.sh"
start_display
unset DBUS_SESSION_BUS_ADDRESS
WORK=${2:-$XDG_RUNTIME_DIR/orca}
mkdir -p "$WORK"
# For a sanitizer build: what libdbus leaves behind is not the program's.
export LSAN_OPTIONS="suppressions=$(cd "$HERE/.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
LC_ALL=ru_RU.UTF-8 bash "$HERE/../a11y/with_bus.sh" /usr/bin/python3 "$HERE/../a11y/orca_session.py" "$TARABON" "$WORK" \
  || fail "what Orca says (its log: $WORK/orca.log)"
echo "1 passed, 0 failed"
