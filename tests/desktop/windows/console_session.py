"""tarabon-console.exe at a console of Wine's, in cmd at the code page a
Russian system gives it (866), in a terminal (tmux): it greets, naming the
end of input, answers Russian typed at the console, and leaves the
console's code page as it found it, also after --version; a pipe from cmd
carries the code page's bytes, so at 65001 cmd's echo is answered as
typed. Settings: build=, prefix=."""
import os
import signal

from model import phrases, wine
from model.behaviour import behaviour
from model.facts import CONSOLE_GREETING, CONSOLE_INSTRUCTION
from model.terminal import Terminal
from model.waits import check

CODE_PAGE = "Активная кодовая страница: {}"


def console(t):
    """cmd in a terminal, and the program's path as cmd names it."""
    wine.session(t)
    exe = wine.windows_path(os.path.join(t["build"], "console/tarabon-console.exe"))
    terminal = Terminal(t, "sh -c 'cd /tmp && exec wine cmd'", 80, 50,
                        {"LANG": "ru_RU.UTF-8", "LC_ALL": "ru_RU.UTF-8"})
    terminal.wait_text("Z:\\tmp>", seconds=120)
    terminal.keys("chcp", "Enter")
    terminal.wait_exactly(CODE_PAGE.format(866), 1)
    return terminal, exe


@behaviour(timeout=600)
def a_run_that_ends_by_itself_leaves_the_code_page_as_it_found_it(t):
    terminal, exe = console(t)
    terminal.keys(f"{exe} --version & chcp", "Enter")
    terminal.wait_text("tarabon-console 1.")
    terminal.wait_exactly(CODE_PAGE.format(866), 2)


@behaviour(timeout=600)
def at_code_page_65001_cmds_echo_is_answered_as_typed(t):
    """cmd writes a pipe in the console's code page: at 65001 its echo is
    UTF-8."""
    terminal, exe = console(t)
    terminal.keys("chcp 65001", "Enter")
    terminal.wait_exactly(CODE_PAGE.format(65001), 1)
    terminal.keys(f"echo Привет| {exe} --seed 1", "Enter")
    terminal.wait_exactly(phrases.answer_to("ПРИВЕТ"), 1)
    terminal.wait_exactly(phrases.person_line("Привет"), 1)
    terminal.keys("chcp 866", "Enter")
    terminal.wait_exactly(CODE_PAGE.format(866), 2)


def end_the_program(t, command_line):
    """Wine's console hands over neither Ctrl+Z nor Ctrl+C to the program
    alone: it is ended by its process id (that of this prefix's program
    with this command line), and cmd goes on."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline:
                if cmdline.read().replace(b"\0", b" ").decode(errors="replace").rstrip() != command_line:
                    continue
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if f"WINEPREFIX={t['prefix']}".encode() in environ.read().split(b"\0"):
                    os.kill(int(entry), signal.SIGKILL)
        except OSError:
            pass


@behaviour(timeout=600)
def a_conversation_typed_at_the_console(t):
    """(Wine's console keeps no track of its cursor after the program is
    ended by its id, so nothing is typed after that.)"""
    terminal, exe = console(t)
    terminal.keys(f"{exe} --seed 1 & chcp", "Enter")
    terminal.wait_line(CONSOLE_GREETING)
    check(terminal.count(CONSOLE_INSTRUCTION["windows"]) == 1,
          "the greeting does not name the console's end of input on a line of its own")
    terminal.keys("Привет!", "Enter")
    terminal.wait_exactly(phrases.answer_to("ПРИВЕТ"), 1)
    terminal.wait_exactly(phrases.person_line("Привет!"), 1)
    terminal.keys("Как дела?", "Enter")
    terminal.wait_exactly(phrases.answer_to("ДЕЛА?"), 1)
    end_the_program(t, f"{exe} --seed 1")
    terminal.wait_exactly(CODE_PAGE.format(866), 2)
