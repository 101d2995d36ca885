#!/usr/bin/env bash
# The real tarabon under Xvfb and openbox, read through the accessibility bus
# as a screen reader reads it, in a Russian and in an English locale.
# Usage: screen_reader_test.sh TARABON
set -uo pipefail
TARABON=$1
HERE=$(dirname "$0")
. "$HERE/lib.sh"
start_display
unset DBUS_SESSION_BUS_ADDRESS
for locale in ru_RU.UTF-8 C.UTF-8; do
  echo "== $locale"
  LC_ALL=$locale bash "$HERE/../a11y/with_bus.sh" /usr/bin/python3 "$HERE/../a11y/screen_reader.py" keyboard "$TARABON" \
    || fail "read through the accessibility bus under $locale"
done
echo "1 passed, 0 failed"
