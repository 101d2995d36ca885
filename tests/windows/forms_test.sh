#!/usr/bin/env bash
# The windows' layer's tests (a Windows program) under Wine, on Xvfb with
# openbox. WINEPREFIX is the caller's, made ready.
# Usage: forms_test.sh FORMS_TESTS_EXE [GTEST_OPTION...]
set -uo pipefail
. "$(dirname "$0")/../xvfb/lib.sh"
start_display
export WINEDEBUG=-all LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
timeout 300 wine "$@" || fail "the windows' layer's tests under Wine"
