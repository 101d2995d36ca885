"""tarabon-console.exe through pipes and files, as other Windows programs
hand it lines: cmd's echo and type at a console of code page 1251 or 866,
a file in the console's code page, a Notepad "ANSI" file where there is no
console, UTF-8 with and without a BOM, CR LF line ends. Each is answered as
the Linux tarabon-console answers the same text in UTF-8, byte for byte (so
valid UTF-8 is read as before, and written as before: UTF-8, LF). /? is the
help. A console of Wine's exists only on a terminal: each run at a console
is cmd under script(1)'s pseudo-terminal.

And with no console at all, as a program started by another: for the same
mixed input and seed the same bytes as the Linux program's, byte for byte
(no CR LF made of what is written, one CR before LF dropped from what is
read), the same explanations, help, version, refusals and exit codes; a
line that is not UTF-8 is read in the ANSI code page (1251 for Russian),
which the Linux program is given in UTF-8."""
import os
import subprocess

from model import wine
from model.behaviour import behaviour
from model.waits import Failure, check, check_equal

# Keyword lines, a question, Ё, a blank line; CR LF as Windows writes them.
TEXT = "Привет!\r\nКак дела?\r\nЁлка в лесу\r\n\r\nТы знаешь, что такое компьютер\r\n"


def linux_answers(t, text):
    """What the Linux program writes for the UTF-8 text, the same seed."""
    done = subprocess.run([t["linux_console"], "--seed", "1"], input=text.encode("utf-8"), capture_output=True,
                          timeout=60)
    check_equal(done.returncode, 0, "the Linux tarabon-console's exit code")
    return done.stdout


def at_console(t, code_page, command, seconds=60):
    """cmd /c COMMAND at a console of Wine's set to the code page, in the
    test's folder; its exit code. The terminal's input stays open, as a
    person's does: at its end script(1) would type an end of input into
    the console while the command runs."""
    line = f'wine cmd /c "chcp {code_page} >nul & {command}"'
    terminal = subprocess.Popen(["script", "-qec", line, "/dev/null"], cwd=t.runtime(), stdin=subprocess.PIPE,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return terminal.wait(seconds)
    except subprocess.TimeoutExpired:
        terminal.kill()
        terminal.wait()
        raise Failure(f"{command} at code page {code_page}: not done within {seconds} s") from None
    finally:
        terminal.stdin.close()


def console_exe(t):
    return wine.windows_path(os.path.join(t["build"], "console", "tarabon-console.exe"))


def written(t, name):
    try:
        with open(t.path(name), "rb") as out:
            return out.read()
    except FileNotFoundError:
        raise Failure(f"nothing was written to {name}") from None


def put(t, name, data):
    with open(t.path(name), "wb") as file:
        file.write(data)


def expect_answered(t, code_page, data, how, what):
    """The bytes `data`, in a file, handed over `how` ("file" or "pipe")
    at a console of the code page: the Linux program's answers to TEXT."""
    put(t, "in.txt", data)
    exe = console_exe(t)
    command = (f"{exe} --seed 1 < in.txt > out.txt" if how == "file"
               else f"type in.txt | {exe} --seed 1 > out.txt")
    code = at_console(t, code_page, command)
    check_equal(code, 0, f"{what}, by {how}, at code page {code_page}: the exit code")
    check_equal(written(t, "out.txt"), linux_answers(t, TEXT), f"{what}, by {how}, at code page {code_page}")


@behaviour(only="wine", timeout=300)
def lines_in_the_consoles_code_page_are_answered_right(t):
    wine.session(t)
    for code_page, codec in ((1251, "cp1251"), (866, "cp866")):
        for how in ("file", "pipe"):
            expect_answered(t, code_page, TEXT.encode(codec), how, "Cyrillic in the console's code page")


@behaviour(only="wine", timeout=300)
def utf8_with_and_without_a_bom_is_read_as_before(t):
    wine.session(t)
    for code_page in (1251, 866):
        expect_answered(t, code_page, TEXT.encode("utf-8"), "file", "UTF-8")
        expect_answered(t, code_page, b"\xef\xbb\xbf" + TEXT.encode("utf-8"), "pipe", "UTF-8 with a BOM")


@behaviour(only="wine")
def cmds_echo_at_the_console_is_answered_as_typed(t):
    wine.session(t)
    for code_page in (1251, 866):
        code = at_console(t, code_page, f"echo Привет!| {console_exe(t)} --seed 1 > out.txt")
        check_equal(code, 0, f"cmd's echo at code page {code_page}: the exit code")
        check_equal(written(t, "out.txt"), linux_answers(t, "Привет!\n"), f"cmd's echo at code page {code_page}")


@behaviour(only="wine")
def an_ansi_file_without_a_console_is_answered_right(t):
    """Started with no console at all, the program reads such a line in the
    system's ANSI code page (1251 for Russian)."""
    wine.session(t)
    done = subprocess.run(["wine", os.path.join(t["build"], "console", "tarabon-console.exe"), "--seed", "1"],
                          input=TEXT.encode("cp1251"), capture_output=True, timeout=60)
    check_equal(done.returncode, 0, "the exit code")
    check_equal(done.stdout, linux_answers(t, TEXT), "an ANSI file's lines")


@behaviour(only="wine")
def slash_question_mark_prints_the_usage(t):
    wine.session(t)
    exe = os.path.join(t["build"], "console", "tarabon-console.exe")
    asked = subprocess.run(["wine", exe, "/?"], capture_output=True, timeout=60)
    helped = subprocess.run(["wine", exe, "--help"], capture_output=True, timeout=60)
    check_equal(asked.returncode, 0, "the exit code of /?")
    check(asked.stdout.startswith(b"Usage: tarabon-console"), f"/? printed {asked.stdout[:80]!r}")
    check_equal(asked.stdout, helped.stdout, "/? against --help")
    for words in (b"valid UTF-8", b"chcp 65001", b"Notepad", b"BOM"):
        check(words in helped.stdout, f"--help does not say {words.decode()}")


# Typed lines, questions, keyword lines, CR LF and bare CR, blanks, control
# characters, bytes that are no UTF-8, a long line, and a last line without
# its line break.
MIXED = ("Привет!\nКак дела?\r\nТы знаешь, что такое компьютер\nНу и ну\r\n\n   \n".encode()
         + "Что?\rНет\nabc\x01\x07\x1b[D\n".encode() + b"\xff\xfe\xd0\n"
         + "Hello, world?\nКОМПЬЮТЕР и кино\n".encode() + "ж".encode() * 100000 + b"\n"
         + "конец без перевода строки".encode())
COMMAND_LINES = {
    "AMixedSession": ["--seed", "7"],
    "AnotherSeed": ["--seed", "123456789"],
    "WithExplanations": ["--seed", "7", "--explain"],
    "Version": ["--version"],
    "ABadOption": ["--no-such-option"],
    "AnOperand": ["--seed", "1", "--", "stray"],
}
# The help names each platform's end of input, and on Windows how lines
# through pipes and files are read and written; it is the same otherwise.
LINUX_END = b"At a terminal, Ctrl+D on an empty line ends the input.\n"
WINDOWS_END = b"At a console, Ctrl+Z at the start of a line, then Enter, ends the input.\n"
WINDOWS_PIPES = b"Through a pipe or a file, a line is read as UTF-8"


def as_linux_reads_it(data):
    """The lines that are not UTF-8 decoded from 1251, as the Windows
    program reads them."""
    def utf8(line):
        try:
            line.decode("utf-8")
            return line
        except UnicodeDecodeError:
            return line.decode("cp1251").encode("utf-8")
    return b"\n".join(utf8(line) for line in data.split(b"\n"))


def side_by_side(t, arguments):
    linux = subprocess.run([t["linux_console"], *arguments], input=as_linux_reads_it(MIXED), capture_output=True,
                           timeout=60)
    windows = subprocess.run(["wine", os.path.join(t["build"], "console", "tarabon-console.exe"), *arguments],
                             input=MIXED, capture_output=True, timeout=120)
    return linux, windows


def expect_alike(what, linux, windows):
    check(windows.stdout == linux.stdout, f"{what}: standard output differs")
    check(windows.stderr == linux.stderr, f"{what}: standard error differs: {windows.stderr[:300]!r}")
    check_equal(windows.returncode, linux.returncode, f"{what}: the exit code")


@behaviour(only="wine", cases=COMMAND_LINES)
def writes_the_linux_programs_bytes(t):
    wine.session(t)
    check("яюР".encode() in as_linux_reads_it(MIXED), "the Linux program's input lacks the decoded line")
    linux, windows = side_by_side(t, COMMAND_LINES[t.case])
    if t.case == "AMixedSession":
        check(linux.stdout.count(b"\n") >= 20, "the session wrote too little")
    expect_alike(t.case, linux, windows)


@behaviour(only="wine")
def its_help_is_the_linux_programs_but_for_the_platform(t):
    wine.session(t)
    linux, windows = side_by_side(t, ["--help"])
    check(LINUX_END in linux.stdout, "the Linux help names no end of input")
    linux.stdout = linux.stdout.replace(LINUX_END, WINDOWS_END)
    start = windows.stdout.find(WINDOWS_PIPES)
    check(start >= 0, "the Windows help does not say how pipes and files are read")
    end = windows.stdout.find(b"\n\n", start)
    windows.stdout = windows.stdout[:start] + (windows.stdout[end + 2:] if end >= 0 else b"")
    expect_alike("help", linux, windows)
