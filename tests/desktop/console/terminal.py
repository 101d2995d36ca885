"""tarabon-console on a terminal (tmux), as a person types at it: the
greeting, the prompt, line editing over Cyrillic by the keys people press
and every sequence terminals send for them, signals, a pasted block, an
unknown terminal, a KOI8-R terminal through luit."""
import os
import subprocess
import time

from model import phrases
from model.behaviour import behaviour
from model.facts import CONSOLE_GREETING, CONSOLE_INSTRUCTION
from model.terminal import Terminal
from model.waits import BOUND, Failure, check, check_equal, wait_until

INSTRUCTION = CONSOLE_INSTRUCTION["linux"]


def console(t, width=120, height=20, **env):
    terminal = Terminal(t, f"'{t['console']}'", width, height, env)
    terminal.wait_text("Ctrl+D")
    return terminal


@behaviour
def it_greets_once_within_80_columns_prompts_answers_and_ends_at_ctrl_d(t):
    """80 columns, a standard terminal's width: the greeting's lines fit it
    whole."""
    terminal = Terminal(t, f"'{t['console']}'", 80, 20)
    terminal.wait_text("Ctrl+D")
    check(terminal.count(INSTRUCTION) == 1, "the greeting's instruction does not fit on its line")
    # The prompt "> ", its trailing blank dropped.
    terminal.wait_line(">")
    terminal.keys("Привет", "Enter")
    terminal.wait_line(phrases.answer_to("ПРИВЕТ"))
    check_equal(sum(CONSOLE_GREETING in line for line in terminal.screen()), 1, "how often the greeting stands")
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code after Ctrl+D")


def editing(t):
    return console(t, LC_ALL="C.UTF-8")


@behaviour
def a_word_mended_in_the_middle_and_a_line_recalled_with_up(t):
    """"Пивет", back four letters, "р": Привет; Up brings it back."""
    terminal = editing(t)
    terminal.type("Пивет")
    terminal.keys("Left", "Left", "Left", "Left")
    terminal.type("р")
    terminal.keys("Enter")
    terminal.wait_line(phrases.person_line("Привет"))
    terminal.wait_line(phrases.answer_to("ПРИВЕТ"))
    terminal.keys("Up", "Enter")
    terminal.wait_line(phrases.person_line("Привет"), 2)
    terminal.wait_line(phrases.answer_to("ПРИВЕТ"), 2)


@behaviour
def backspace_takes_a_whole_letter_and_ctrl_a_ctrl_k_cut_the_line(t):
    terminal = editing(t)
    terminal.type("Спасибоо")
    terminal.keys("BSpace", "Enter")
    terminal.wait_line(phrases.person_line("Спасибо"))
    terminal.wait_line(phrases.answer_to("СПАСИБО"))
    terminal.type("мусор")
    terminal.keys("C-a", "C-k")
    terminal.type("Как дела?")
    terminal.keys("Enter")
    terminal.wait_line(phrases.person_line("Как дела?"))


@behaviour
def ctrl_w_takes_the_word_before_the_cursor_and_ctrl_u_all_before_it(t):
    terminal = editing(t)
    terminal.type("Привет мусор")
    terminal.keys("C-w", "Enter")
    terminal.wait_line(phrases.person_line("Привет"))
    terminal.type("мусор")
    terminal.keys("C-u")
    terminal.type("Спасибо")
    terminal.keys("Enter")
    terminal.wait_line(phrases.person_line("Спасибо"))


@behaviour
def home_delete_ctrl_e_and_end_over_cyrillic_and_nothing_written_under_home(t):
    home = t.path("home")
    os.makedirs(home)
    terminal = console(t, HOME=home, LC_ALL="C.UTF-8")
    terminal.type("жривет")
    terminal.keys("Home", "Delete")
    terminal.type("П")
    terminal.keys("C-e")
    terminal.type("!")
    terminal.keys("Home", "End", "Enter")
    terminal.wait_line(phrases.person_line("Привет!"))
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code after Ctrl+D")
    check_equal([os.path.join(d, f) for d, _, files in os.walk(home) for f in files], [], "files written under HOME")


# The program binds these keys itself, whatever the terminal database says.
TERMINALS = ("xterm-256color", "screen")


def by_sequences(t):
    return console(t, height=50, TERM=t.case, LC_ALL="C.UTF-8")


@behaviour(cases=TERMINALS)
def home_and_end_by_every_sequence(t):
    """The missing first letter goes to the front by each Home; "!" to the
    end by each End."""
    terminal = by_sequences(t)
    said = 0
    for home in ("\x1b[1~", "\x1b[7~", "\x1b[H", "\x1bOH"):
        for end in ("\x1b[4~", "\x1b[8~", "\x1b[F", "\x1bOF"):
            for text in ("ривет", home, "П", end, "!"):
                terminal.type(text)
            terminal.keys("Enter")
            said += 1
            terminal.wait_line(phrases.person_line("Привет!"), said)
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code")
    check(not terminal.shows("~"), f"under TERM={t.case} a key left a ~ in the line")


@behaviour(cases=TERMINALS)
def delete_and_ctrl_left_and_right_by_xterms_and_rxvts_sequences(t):
    terminal = by_sequences(t)
    for text in ("жПривет", "\x1b[1~", "\x1b[3~"):
        terminal.type(text)
    terminal.keys("Enter")
    terminal.wait_line(phrases.person_line("Привет"))
    for left in ("\x1b[1;5D", "\x1bOd", "\x1b[5D"):
        for text in ("Привет мир", left, "дорогой "):
            terminal.type(text)
        terminal.keys("Enter")
    terminal.wait_line(phrases.person_line("Привет дорогой мир"), 3)
    for right in ("\x1b[1;5C", "\x1bOc", "\x1b[5C"):
        for text in ("Привет мир", "\x1b[1~", right, ","):
            terminal.type(text)
        terminal.keys("Enter")
    terminal.wait_line(phrases.person_line("Привет, мир"), 3)
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code")
    check(not terminal.shows("~"), f"under TERM={t.case} a key left a ~ in the line")


class Wrapped:
    """The program under a shell that traps every signal it might pass on,
    in its own process group (no job control); the shell writes the
    program's status and a word after it."""

    def __init__(self, t, term):
        self.status = t.path("status")
        pid = t.path("shell.pid")
        script = (f'trap "echo ЛОВУШКА" TERM HUP INT QUIT WINCH; echo $$ > "{pid}"; '
                  f'env TERM={term} LC_ALL=C.UTF-8 "{t["console"]}"; echo $? > "{self.status}"; echo ПОСЛЕ')
        self.terminal = Terminal(t, f"bash -c '{script}'", 100, 30)
        self.terminal.wait_text("Ctrl+D")
        shell = wait_until(lambda: open(pid).read().strip(), BOUND, "the wrapping shell")
        self.program = int(wait_until(lambda: subprocess.run(["pgrep", "-P", shell], capture_output=True,
                                                             text=True).stdout.split()[0], 10,
                                      "the program under the wrapping shell"))

    def exit_code(self):
        return int(wait_until(lambda: open(self.status).read().strip(), BOUND, "the program's status"))


SIGNALS = ("TERM", "HUP")


@behaviour(cases=SIGNALS)
def a_signal_sent_to_it_alone_ends_it_by_that_signal_on_a_fresh_row(t):
    """WINCH first redraws nothing wrong; the signal reaches no other
    process, and the half-typed line stands on a row of its own."""
    wrapped = Wrapped(t, "xterm-256color")
    terminal = wrapped.terminal
    terminal.type("недописано")
    terminal.wait_line("> недописано")
    os.kill(wrapped.program, 28)  # SIGWINCH
    # Its handling leaves nothing to see when nothing is drawn wrong: the
    # next signal comes a moment later, not at once.
    time.sleep(0.2)
    number = {"TERM": 15, "HUP": 1}[t.case]
    os.kill(wrapped.program, number)
    check_equal(wrapped.exit_code(), 128 + number, f"the exit code after SIG{t.case}")
    terminal.wait_line("ПОСЛЕ")
    check(terminal.count("> недописано") == 1, f"{t.case}: the half-typed line does not stand on its own row")
    check(not terminal.shows("ЛОВУШКА"), f"{t.case}: the wrapping shell received a signal nobody sent it")


@behaviour
def a_pasted_block_is_said_line_by_line_without_the_pastes_marks(t):
    wrapped = Wrapped(t, "xterm-256color")
    terminal = wrapped.terminal
    terminal.paste("Привет\nКак дела?\nСпасибо\n")
    for keyword in ("ПРИВЕТ", "ДЕЛА?", "СПАСИБО"):
        terminal.wait_line(phrases.answer_to(keyword))
    check(not any("00~" in line or "01~" in line for line in terminal.screen()), "the paste marks ended up in a line")
    check(terminal.count(phrases.person_line("Привет")) == 1, "the pasted lines were not said each on its own")
    terminal.keys("C-d")
    check_equal(wrapped.exit_code(), 0, "the exit code after Ctrl+D")


@behaviour
def an_unknown_terminal_gets_plain_editing_without_a_warning(t):
    wrapped = Wrapped(t, "no-such-terminal")
    terminal = wrapped.terminal
    first = next(line for line in terminal.screen() if line)
    check_equal(first, CONSOLE_GREETING, "the first line on the screen")
    check(not any("termcap" in line.lower() or "terminal settings" in line.lower() for line in terminal.screen()),
          "libedit's warning is shown")
    terminal.type("Привет")
    terminal.keys("Enter")
    terminal.wait_line(phrases.answer_to("ПРИВЕТ"))
    terminal.keys("C-d")
    check_equal(wrapped.exit_code(), 0, "the exit code after Ctrl+D")


@behaviour
def a_koi8r_terminal_through_luit_reads_edits_and_answers(t):
    """luit turns the UTF-8 terminal into a KOI8-R one: typed Cyrillic is
    read, edited and answered, the greeting and the answers read right."""
    locales = t.path("locales")
    os.makedirs(locales)
    subprocess.run(["localedef", "-i", "ru_RU", "-f", "KOI8-R", os.path.join(locales, "ru_RU.KOI8-R")],
                   capture_output=True)
    check(os.path.isdir(os.path.join(locales, "ru_RU.KOI8-R")), "localedef made no ru_RU.KOI8-R")
    terminal = Terminal(t, f"luit -encoding KOI8-R -- '{t['console']}'", 100, 20,
                        {"LOCPATH": locales, "LC_ALL": "ru_RU.KOI8-R"})
    terminal.wait_line(CONSOLE_GREETING)
    terminal.wait_line(INSTRUCTION)
    # A letter too many, taken back from the middle of the line.
    terminal.type("Как деела?")
    terminal.keys("Left", "Left", "Left", "BSpace", "Enter")
    terminal.wait_line(phrases.person_line("Как дела?"))
    terminal.wait_line(phrases.answer_to("ДЕЛА?"))
    terminal.type("спасибо")
    terminal.keys("Enter")
    terminal.wait_line(phrases.answer_to("СПАСИБО"))
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code after Ctrl+D")


def printf_bytes(text):
    """A table's bytes, with escapes as printf's %b reads them."""
    out, i = bytearray(), 0
    escapes = {"e": 0x1b, "t": 9, "n": 10, "r": 13, "\\": 0x5c}
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            if text[i + 1] in escapes:
                out.append(escapes[text[i + 1]])
                i += 2
                continue
            if text[i + 1] == "0":
                digits = text[i + 2:i + 5]
                out.append(int(digits, 8))
                i += 5
                continue
        out += text[i].encode()
        i += 1
    return bytes(out)


@behaviour
def every_row_of_the_key_table_says_its_line(t):
    """Each row of tests/console/keys.table: its bytes sent raw, under its
    TERM, then Enter; the person's line said as the row has it (a Tab as
    the blanks to its stop). One terminal for each TERM."""
    rows = []
    with open(t["key_table"], encoding="utf-8") as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                rows.append([field.strip() for field in line.split("|")])
    terminal, current = None, None
    for name, term, typed, said in rows:
        if term != current:
            if terminal:
                terminal.end()
            terminal = console(t, height=60, TERM=term, LC_ALL="C.UTF-8")
            current = term
        terminal.keys("C-l")
        expected = phrases.person_line(printf_bytes(said).decode()).expandtabs()
        before = terminal.count(expected)
        terminal.send_bytes(printf_bytes(typed) + b"\r")
        try:
            terminal.wait_line(expected, before + 1)
        except Exception:
            raise Failure(f"{name} (TERM={term}): {typed!r} did not say {said!r}") from None


@behaviour
def a_bracketed_paste_keeps_its_tab_and_takes_cr_lf_as_one_line_end(t):
    terminal = console(t, 100, 30, TERM="xterm-256color", LC_ALL="C.UTF-8")
    # The Tab keeps ПРИ and ВЕТ apart: no greeting's keyword in the line.
    terminal.paste_raw("При\tвет\n")
    terminal.wait_line(phrases.person_line("При\tвет").expandtabs())
    check(terminal.count(phrases.answer_to("ПРИВЕТ")) == 0, "the pasted Tab was dropped")
    terminal.keys("C-l")
    terminal.paste_raw("abc\r\ndef\r\nСпасибо\r\n")
    terminal.wait_line(phrases.answer_to("СПАСИБО"))
    for said in ("abc", "def"):
        check(terminal.count(phrases.person_line(said)) == 1, f"the pasted line {said} was not said")
    check_equal(sum(line.startswith(phrases.person_line("")) for line in terminal.screen()), 3,
                "the lines said (CR LF in a paste must make no line nobody typed)")
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code after Ctrl+D")


CALLERS = {"DumbTerminal": {"TERM": "dumb"}, "EmacsShell": {"TERM": "xterm-256color", "INSIDE_EMACS": "29.1,comint"}}


@behaviour(cases=CALLERS)
def a_terminal_that_echoes_itself_gets_no_line_editor(t):
    """A dumb terminal and Emacs's shell buffer: each line stands once as
    typed and once as said."""
    terminal = console(t, 100, 30, LC_ALL="C.UTF-8", **CALLERS[t.case])
    terminal.type("Спасибо")
    terminal.keys("Enter")
    terminal.wait_line(phrases.answer_to("СПАСИБО"))
    check_equal(terminal.count("Спасибо"), 1, "how often the typed line stands as typed")
    check(not any(line.startswith("> ") for line in terminal.screen()), "the line editor's prompt is shown")
    terminal.keys("C-d")
    check_equal(terminal.exit_code(), 0, "the exit code after Ctrl+D")
