"""The window program under what a session or a service manager may set:
limits on open files, stack and address space (the hard limit and, with
-S, the soft one alone), a long paste under an address-space limit, the
X server ending under it, a session bus that refuses, no runtime folder, a
scale factor that cannot work. Each case is a process of its own, under
its own limit, and either works (its window, a say answered, SIGTERM
ending it with 0) or ends by itself in one line of its own (or of the
dynamic loader, where the limit stops the program before it runs) with an
exit code that is not a signal's. The times are printed, not judged."""
import os
import re
import signal
import time

from model import display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import MAIN, MAIN_CLIENT_WIDTH
from model.program import Program, environment
from model.waits import BOUND, STARTING, check, check_equal, wait_until
# Where a limit stops the program before main, the dynamic loader says why.
LOADER_LINE = re.compile(r"error while loading shared libraries: ")
GREETING = ("Привет", "ПРИВЕТ")


def under(limit):
    """The launcher that sets a limit as a person's shell does."""
    return ("bash", "-c", f'ulimit {limit} && exec "$0" "$@"') if limit else ()


def started(t, limit="", **settings):
    """The program started under the limit, with these settings of its
    environment (None: unset): the Program once its window is there, or
    None once it has ended by itself in one line, non-zero and not by a
    signal."""
    Display(t)
    began = time.monotonic()
    app = Program(t, t["tarabon"], launcher=under(limit), env=environment(**settings), wait_main=False)
    shown = wait_until(lambda: "window" if display.find_windows(MAIN.caption) else (not app.alive() and "ended"),
                       STARTING, f"a window or an end under «{limit or 'no limit'}»")
    elapsed = (time.monotonic() - began) * 1000
    if shown == "ended":
        code = app.exit_code()
        lines = [line for line in t.read_log("app.log").splitlines() if line.strip()]
        check(code > 0, f"under «{limit}» the program ended by signal {-code}" if code < 0
              else f"under «{limit}» the program ended with 0 and no window")
        check(len(lines) == 1 and (lines[0].startswith("tarabon: ") or LOADER_LINE.search(lines[0])),
              f"under «{limit}» the ending's words: {lines}")
        print(f"under «{limit}»: ended with {code} in {elapsed:.0f} ms: {lines[0]}")
        return None
    app.wait_main(STARTING)
    print(f"under «{limit or 'no limit'}»: the window in {elapsed:.0f} ms")
    return app


def answers(app, what):
    app.say(GREETING[0])
    app.expect_transcript(phrases.exchange(*GREETING), f"a say {what}", seconds=BOUND)


def works_or_ends_in_one_line(t, limit):
    app = started(t, limit)
    if app:
        answers(app, f"under «{limit}»")
        app.end_by_signal(f"under «{limit}»")


@behaviour
def open_files_8(t):
    works_or_ends_in_one_line(t, "-n 8")


@behaviour
def open_files_8_soft(t):
    works_or_ends_in_one_line(t, "-S -n 8")


@behaviour
def stack_64_kb(t):
    works_or_ends_in_one_line(t, "-s 64")


@behaviour
def stack_64_kb_soft(t):
    works_or_ends_in_one_line(t, "-S -s 64")


@behaviour
def address_space_150000_kb(t):
    works_or_ends_in_one_line(t, "-v 150000")


@behaviour
def address_space_300000_kb(t):
    works_or_ends_in_one_line(t, "-v 300000")


@behaviour
def address_space_450000_kb(t):
    works_or_ends_in_one_line(t, "-v 450000")


def pasted(size):
    """Pastes a line of `size` characters into the empty input line, types
    one more after it, and reads the input line back as it then is (less
    the one typed): the paste taken, or nothing."""
    display.set_clipboard("ж" * size)
    display.keys("ctrl+v")
    display.type_text("ю")
    line = display.copied_by("ctrl+a", "ctrl+c", seconds=STARTING)
    display.keys("BackSpace")
    check(line.endswith("ю"), f"the input line after the paste: {line[:20]!r}... ({len(line)} characters)")
    return line[:-1]


@behaviour(timeout=300)
def a_10_mb_paste_under_600000_kb_is_taken_or_refused_whole(t):
    """Refused, the input line is as it was and the transcript kept; a
    paste that fits is taken whole beside it."""
    app = started(t, "-v 600000")
    if not app:
        return
    answers(app, "before the paste")
    began = time.monotonic()
    line = pasted(10_000_000)
    print(f"the 10 MB paste: {'taken' if line else 'refused'} in {(time.monotonic() - began) * 1000:.0f} ms")
    check(app.alive(), "the program ended at the paste")
    check(line in ("", "ж" * 10_000_000), f"the input line after the paste: {len(line)} characters")
    if not line:
        check_equal(len(pasted(100_000)), 100_000, "a paste of 100,000 characters beside it")
    app.say(GREETING[0])
    app.expect_transcript(phrases.exchange(*GREETING) * 2, "the transcript after the paste", seconds=BOUND)
    app.end_by_signal("after the paste")


@behaviour
def the_x_server_ending_is_told_in_the_programs_line(t):
    app = started(t)
    answers(app, "before the X server ends")
    name = t.display.name
    t.display.xvfb.terminate()
    app.expect_exit(1, "once the X server has gone")
    check_equal([line for line in t.read_log("app.log").splitlines() if line.strip()],
                [f"tarabon: the display {name} went away"], "the words for the lost display")


def refusing_bus(t, address):
    app = started(t, DBUS_SESSION_BUS_ADDRESS=address)
    answers(app, f"beside the bus {address}")
    log = t.read_log("app.log")
    check("refuse" in log, f"nothing says that the bus at {address} refuses: {log!r}")
    app.end_by_signal(f"beside the bus {address}")


@behaviour
def a_session_bus_that_is_not_there_is_told_as_refusing(t):
    refusing_bus(t, "unix:path=/nonexistent")


@behaviour
def a_session_bus_address_that_is_no_socket_is_told_as_refusing(t):
    refusing_bus(t, "unix:path=/dev/null")


@behaviour
def without_a_runtime_folder_none_is_made(t):
    """Qt would make its own in the temporary folder: here one of the
    test's own, looked into after the run."""
    temporary = t.path("tmp")
    os.makedirs(temporary)
    app = started(t, XDG_RUNTIME_DIR=None, TMPDIR=temporary)
    answers(app, "without a runtime folder")
    app.end_by_signal("without a runtime folder")
    check_equal(os.listdir(temporary), [], "what the run left in the temporary folder")
    check_equal(t.read_log("app.log").strip(), "", "the program's words without a runtime folder")


@behaviour
def a_scale_factor_of_0_is_named_and_ignored(t):
    app = started(t, QT_SCALE_FACTOR="0")
    answers(app, "with QT_SCALE_FACTOR=0")
    check_equal(display.client_size(app.main)[0], MAIN_CLIENT_WIDTH, "the main window's width with the factor ignored")
    app.end_by_signal("with QT_SCALE_FACTOR=0")
    lines = [line for line in t.read_log("app.log").splitlines() if line.strip()]
    check(len(lines) == 1 and lines[0].startswith("tarabon: QT_SCALE_FACTOR=0 "), f"the words for the factor: {lines}")


@behaviour(timeout=300)
def sigterm_ends_the_program_while_a_10_mb_paste_keeps_its_loop_busy(t):
    """Without a limit the paste is taken, and Qt lays the line out for
    most of a minute: the ending signal still ends the program within its
    bound, through the loop when it comes round in time, else at once in
    one line."""
    app = started(t)
    answers(app, "before the paste")
    display.set_clipboard("ж" * 10_000_000)
    display.keys("ctrl+v")
    began = time.monotonic()
    app.send(signal.SIGTERM)
    code = app.exit_code(BOUND)
    lines = [line for line in t.read_log("app.log").splitlines() if line.strip()]
    print(f"SIGTERM during the paste: ended with {code} in {(time.monotonic() - began) * 1000:.0f} ms {lines}")
    check(code == 0 and not lines or code == 1 and len(lines) == 1 and lines[0].startswith("tarabon: "),
          f"the end during the paste: exit code {code}, words {lines}")
