#!/usr/bin/env bash
# Runs a command with a session bus of its own and the accessibility bus on
# it, as a desktop session with a screen reader has them; both end with it.
# Usage: with_bus.sh COMMAND [ARGUMENTS...]
set -uo pipefail
if [ -z "${TARABON_IN_BUS:-}" ]; then
  TARABON_IN_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done
"$@"
code=$?
kill "$launcher" 2>/dev/null
wait "$launcher" 2>/dev/null
exit $code
