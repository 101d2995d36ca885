#!/usr/bin/env bash
# tarabon-console.exe under Wine against tarabon-console on Linux: for the
# same mixed input and seed, the same bytes out, byte for byte (no CR LF made
# of what is written, one CR before LF dropped from what is read), the same
# explanations, help, version, refusals and exit codes. A line that is not
# UTF-8 the Windows program reads in the ANSI code page (it has no console
# here; 1251 for Russian): the Linux program is given it in UTF-8.
# Usage: console_test.sh LINUX_CONSOLE WINDOWS_CONSOLE
set -uo pipefail
LINUX=$1
WINDOWS=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Typed lines, questions, keyword lines, CR LF and bare CR, blanks, control
# characters, bytes that are no UTF-8, a long line, and a last line without
# its line break.
{
  printf 'Привет!\nКак дела?\r\nТы знаешь, что такое компьютер\nНу и ну\r\n\n   \n'
  printf 'Что?\rНет\nabc\x01\x07\x1b[D\n\xff\xfe\xd0\n'
  printf 'Hello, world?\nКОМПЬЮТЕР и кино\n'
  head -c 100000 /dev/zero | tr '\0' 'ж'; printf '\n'
  printf 'конец без перевода строки'
} >"$work/input"
python3 -c 'import sys
lines = open(sys.argv[1], "rb").read().split(b"\n")
def utf8(line):
    try:
        line.decode("utf-8")
        return line
    except UnicodeDecodeError:
        return line.decode("cp1251").encode("utf-8")
open(sys.argv[2], "wb").write(b"\n".join(utf8(line) for line in lines))' "$work/input" "$work/linux-input"
grep -q 'яюР' "$work/linux-input" || fail "the Linux program's input lacks the decoded line"

run() {  # NAME COMMAND... (the command's last words are the arguments)
  local name=$1 input=$work/input; shift
  [ "$name" = linux ] && input=$work/linux-input
  "$@" <"$input" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.code"
}
compare() {  # WHAT ARGUMENTS...
  local what=$1; shift
  run linux "$LINUX" "$@"
  run windows wine "$WINDOWS" "$@"
  cmp -s "$work/linux.out" "$work/windows.out" || fail "$what: standard output differs"
  cmp -s "$work/linux.err" "$work/windows.err" || fail "$what: standard error differs: $(head -c 300 "$work/windows.err")"
  cmp -s "$work/linux.code" "$work/windows.code" \
    || fail "$what: exit code $(cat "$work/windows.code"), not $(cat "$work/linux.code")"
}

compare "a mixed session" --seed 7
[ "$(wc -l <"$work/windows.out")" -ge 20 ] || fail "the session wrote too little"
compare "another seed" --seed 123456789
compare "with explanations" --seed 7 --explain
# The help names each platform's end of input, and on Windows how lines
# through pipes and files are read and written; it is the same otherwise.
compare_help() {
  run linux "$LINUX" --help
  run windows wine "$WINDOWS" --help
  sed -i 's/^At a terminal, Ctrl+D on an empty line ends the input\.$/At a console, Ctrl+Z at the start of a line, then Enter, ends the input./' \
    "$work/linux.out"
  grep -q Ctrl+Z "$work/linux.out" || fail "help: the Linux help names no end of input"
  grep -q '^Through a pipe or a file, a line is read as UTF-8' "$work/windows.out" ||
    fail "help: the Windows help does not say how pipes and files are read"
  sed -i '/^Through a pipe or a file/,/^$/d' "$work/windows.out"
  local stream
  for stream in out err code; do
    cmp -s "$work/linux.$stream" "$work/windows.$stream" || fail "help: the $stream differs"
  done
}
compare_help
compare "version" --version
compare "a bad option" --no-such-option
compare "an operand" --seed 1 -- stray
echo "1 passed, 0 failed"
