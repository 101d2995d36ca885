#!/usr/bin/env bash
# The Help window opens with its whole text in view, from its first row, on
# the desktops people have: twice the pixels (Qt's scale factor, a screen's
# own factor, Xft.dpi 192), the fractional factors, no window manager, and
# i3 with 2-pixel borders and no title bar. Each runs the in-process Help
# tests on a display of its own.
# Usage: help_desktops_test.sh UI_TESTS
set -uo pipefail
UI_TESTS=$1
HERE=$(dirname "$0")
FILTER='DialogsTest.HelpOpensAtItsFirstRowWithTheCaretInView:DialogsTest.TheHelpMemoTakesTheWindowsOuterSize'

# window manager | screen | environment | X resources
setups=(
  "openbox|2560x2048x24|QT_SCALE_FACTOR=2|"
  "openbox|2560x2048x24|QT_SCREEN_SCALE_FACTORS=2|"
  "openbox|2560x2048x24||Xft.dpi: 192"
  "openbox|1600x1280x24|QT_SCALE_FACTOR=1.25|"
  "openbox|1920x1536x24|QT_SCALE_FACTOR=1.5|"
  "none|2560x2048x24|QT_SCALE_FACTOR=2|"
  "none|1280x1024x24||"
  "i3-pixel|2560x2048x24|QT_SCALE_FACTOR=2|"
  "i3-pixel|1280x1024x24||"
)

failed=0
for setup in "${setups[@]}"; do
  IFS='|' read -r wm screen environment resources <<<"$setup"
  echo "== $wm, $screen${environment:+, $environment}${resources:+, $resources}"
  (
    . "$HERE/lib.sh"
    XVFB_SCREEN=$screen start_display "$wm"
    [ -n "$resources" ] && xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$resources"
    env $environment QT_QPA_PLATFORM=xcb "$UI_TESTS" --gtest_filter="$FILTER" --gtest_brief=1
  ) || { echo "FAIL: Help under $setup"; failed=1; }
done
[ $failed -eq 0 ] && echo "1 passed, 0 failed"
exit $failed
