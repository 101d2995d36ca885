#!/usr/bin/python3
"""What a blind person hears: the real tarabon with the real Orca.

Starts Orca (through run_orca.py) with its speech going nowhere but its own
log, then the program, and holds a conversation with the keyboard as a
person would (xdotool). After each step it reads the utterances Orca logged
since the step before ("SPEECH OUTPUT: '...'") and checks them.

Usage: orca_session.py TARABON WORK_DIR
Needs an X display with a window manager, a session bus with the
accessibility bus on it (with_bus.sh) and a Russian locale.
"""
import os
import re
import shutil
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
warnings.filterwarnings("ignore", category=DeprecationWarning)
from gi.repository import Atspi, GLib  # noqa: E402

# The windows' names and the walk of the bus's tree are the tree test's.
from screen_reader import ABOUT, HELP, MAIN, children, pump, walk  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
HELP_FIRST_LINE = "Программа Тарабон - пример простейшей необучаемой программы-собеседника."
HELP_LAST_WORDS = "https://example.org/tarabon/sobesedniki/"
ABOUT_LABELS = ["Тарабон", "Программа-собеседник", "Разработчики, 2026", "tarabon@example.org",
                "https://example.org/"]
INPUT_LINE = "Ваша реплика текст."
# How Orca 43 speaks the keys it echoes, in Russian.
KEY_NAMES = {" ": "пробел", "!": "восклицательный знак", "?": "вопрос", ",": "запятая"}


class Speech:
    """Orca's debug log, read as it grows: the utterances, one by one."""

    RECORD = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\}|None)?$",
                        re.DOTALL)

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = b""
        self.record = None

    def size(self):
        try:
            return os.path.getsize(self.path)
        except OSError:
            return 0

    def read(self, final=False):
        """The utterances logged since the last read. A record is known to
        be whole only once the next line has come, unless this is final."""
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                chunk = log.read()
                self.offset += len(chunk)
        except OSError:
            chunk = b""
        lines = (self.partial + chunk).split(b"\n")
        self.partial = lines.pop()
        utterances = []
        for raw in lines:
            line = raw.decode("utf-8", errors="replace")
            # Orca indents a record's further lines by 18 blanks.
            if self.record is not None and line.startswith(" " * 18):
                self.record.append(line[18:])
                continue
            if self.record is not None:
                utterances.append(self.parse("\n".join(self.record)))
                self.record = None
            if " - SPEECH OUTPUT: '" in line:
                self.record = [line]
        if final and self.record is not None:
            utterances.append(self.parse("\n".join(self.record)))
            self.record = None
        return utterances

    def parse(self, record):
        found = self.RECORD.match(record)
        return found.group(1).strip() if found else record.split(" - SPEECH OUTPUT: ", 1)[1]


class Session:
    def __init__(self, tarabon, work):
        self.failures = []
        self.steps = []
        self.log = os.path.join(work, "orca.log")
        prefs = os.path.join(work, "orca-prefs")
        # Orca as it first starts, with its defaults; and no log left by an
        # earlier run, which would be read before Orca empties it.
        shutil.rmtree(prefs, ignore_errors=True)
        os.makedirs(prefs)
        if os.path.exists(self.log):
            os.remove(self.log)
        env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:/nonexistent/speechd.sock")
        self.orca = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(HERE, "run_orca.py"), f"--debug-file={self.log}", "-u", prefs],
            env=env, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "orca.err"), "w"))
        self.speech = Speech(self.log)
        self.heard = []
        self.wait_for("Orca to start", lambda: self.heard, 60)
        self.settle()
        self.heard = []
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([tarabon], env=env, stdout=subprocess.DEVNULL,
                                        stderr=open(os.path.join(work, "tarabon.err"), "w"))
        self.app = None

    # --- what Orca said

    def collect(self, final=False):
        self.heard.extend(self.speech.read(final))
        return self.heard

    def wait_for(self, what, probe, seconds=20.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.collect()
            if probe():
                return True
            pump(0.1)
        self.fail(f"{what}: not within {seconds:g} s")
        return False

    def settle(self, quiet=1.5, longest=20.0):
        """Waits until Orca has had nothing to log for a while."""
        end = time.monotonic() + longest
        last, since = self.speech.size(), time.monotonic()
        while time.monotonic() < end:
            pump(0.1)
            size = self.speech.size()
            if size != last:
                last, since = size, time.monotonic()
            elif time.monotonic() - since >= quiet:
                break
        self.collect(final=True)

    def step(self, name, action, expect, ready=None):
        """Does one step, waits until Orca has said what the step expects (or
        a while), and checks all that was said."""
        self.collect()
        self.heard = []
        action()
        self.wait_for(f"{name}: what Orca says", lambda: ready(self.heard) if ready else True)
        self.settle()
        heard = list(self.heard)
        self.steps.append((name, heard))
        print(f"== {name}")
        for utterance in heard:
            print(f"   {utterance!r}")
        for problem in expect(heard):
            self.fail(f"{name}: {problem}")
        return heard

    def fail(self, message):
        print(f"   FAIL: {message}")
        self.failures.append(message)

    # --- the program, read through the bus (for answers drawn at random)

    def find_app(self):
        for app in children(Atspi.get_desktop(0)):
            try:
                if app.get_process_id() == self.program.pid and app.get_child_count() > 0:
                    return app
            except GLib.GError:
                pass
        return None

    def transcript(self):
        if self.app is None:
            self.app = self.find_app()
        if self.app is None:
            return ""
        for window in children(self.app):
            for node in walk(window):
                if node.get_role_name() == "text" and node.get_name() == "Диалог":
                    text = node.get_text_iface()
                    return text.get_text(0, text.get_character_count())
        return ""

def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    if text:
        subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


# --- what each step must have said

def count(heard, text):
    return sum(1 for u in heard if text in u)


def spoken_in_order(heard, texts):
    """Each text spoken after the one before, in a later utterance or later
    in the same one."""
    at, position = 0, 0
    for text in texts:
        while at < len(heard):
            found = heard[at].find(text, position)
            if found >= 0:
                position = found + len(text)
                break
            at, position = at + 1, 0
        else:
            return False
    return True


def echoed_in_order(heard, echoes):
    """Each key's echo an utterance of its own, in the order typed."""
    spoken = iter(u.strip() for u in heard)
    return all(any(u == echo for u in spoken) for echo in echoes)


def expect_all(*checks):
    def run(heard):
        return [problem for check, problem in checks if not check(heard)]
    return run


def echoes(line):
    """What Orca says for each key typed: the letter, or the key's name."""
    return [KEY_NAMES.get(c, c) for c in line if not c.isspace() or c == " "]


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    session = Session(argv[1], argv[2])
    said = []

    session.step("start-up", lambda: None,
                 expect_all((lambda h: spoken_in_order(h, [MAIN, INPUT_LINE]),
                             "the main window, then the input line")),
                 ready=lambda h: count(h, INPUT_LINE) > 0)

    def say(line, answer=None):
        session.step(f"typing «{line}»", lambda: type_text(line),
                     expect_all((lambda h: echoed_in_order(h, echoes(line)), f"every key echoed: {echoes(line)}")),
                     ready=lambda h: len(h) >= len(echoes(line)))
        before = session.transcript()

        def answered():
            text = session.transcript()
            return text != before and text.endswith("\n")

        heard = session.step(f"Enter after «{line}»", lambda: keys("Return"), lambda h: [],
                             ready=lambda h: answered())
        lines = session.transcript().split("\n")
        answer_line = lines[-2] if len(lines) >= 2 else ""
        if answer is not None and answer_line != "Тарабон: " + answer:
            session.fail(f"the transcript's answer is [{answer_line}], not [Тарабон: {answer}]")
        n = count(heard, answer_line)
        if n != 1:
            session.fail(f"Enter after «{line}»: the answer [{answer_line}] spoken {n} times, not once")
        said.append(answer_line)

    say("Привет!", "Очень приятно Вас видеть.")
    say("Как дела?", "У меня все хорошо, а у Вас?")
    say("")

    def open_menu(menu_key, first_item, item_key):
        """Alt with the menu's letter, then the item's letter once the menu
        is open: Orca names the item that has the focus."""
        def act():
            keys(f"alt+{menu_key}")
            session.wait_for(f"the menu with «{first_item}»", lambda: count(session.heard, first_item) > 0, 10)
            keys(item_key)
        return act

    session.step("Help opens", open_menu("Cyrillic_es", "Справка...", "Cyrillic_es"),
                 expect_all((lambda h: spoken_in_order(h, [HELP, HELP_FIRST_LINE, HELP_LAST_WORDS, "Справка текст"]),
                             "the caption, the whole text from its first line, then the text field")),
                 ready=lambda h: count(h, "Справка текст") > 0)
    session.step("Help closes", lambda: keys("alt+F4"),
                 expect_all((lambda h: spoken_in_order(h, [MAIN, INPUT_LINE]),
                             "the main window, then the input line")),
                 ready=lambda h: count(h, INPUT_LINE) > 0)
    session.step("About opens", open_menu("Cyrillic_es", "Справка...", "Cyrillic_o"),
                 expect_all((lambda h: spoken_in_order(h, [ABOUT.strip() + " диалог"] + ABOUT_LABELS +
                                                       ["Закрыть нажимаемая кнопка"]),
                             "the caption, the labels, then the button")),
                 ready=lambda h: count(h, "Закрыть") > 0)
    session.step("About closes", lambda: keys("Return"),
                 expect_all((lambda h: spoken_in_order(h, [MAIN, INPUT_LINE]),
                             "the main window, then the input line")),
                 ready=lambda h: count(h, INPUT_LINE) > 0)

    say("Кто ты такой")
    session.step("Новый диалог", open_menu("Cyrillic_de", "Новый диалог", "Cyrillic_en"),
                 expect_all((lambda h: count(h, INPUT_LINE) > 0, "the input line"),
                            (lambda h: not any(a in u for a in said for u in h), "no answer again")),
                 ready=lambda h: count(h, INPUT_LINE) > 0)
    if session.transcript() != "":
        session.fail(f"the transcript after «Новый диалог»: {session.transcript()!r}")
    say("Спасибо", "На здоровье!")

    # Every answer once in the whole session, not again in a later step.
    everything = [u for _, heard in session.steps for u in heard]
    for answer in set(said):
        n = count(everything, answer)
        if n != said.count(answer):
            session.fail(f"over the session, [{answer}] spoken {n} times, said {said.count(answer)}")

    session.heard = []
    open_menu("Cyrillic_de", "Новый диалог", "Cyrillic_ve")()
    try:
        code = session.program.wait(15)
        if code != 0:
            session.fail(f"exit code after Выход: {code}")
            # What the program said about it, without Qt's notes on keys
            # the screen reader answered late.
            with open(os.path.join(argv[2], "tarabon.err"), encoding="utf-8", errors="replace") as err:
                said_on_exit = [line.rstrip() for line in err if "QSpiApplication::" not in line]
            for line in said_on_exit[-40:]:
                print(f"   program: {line}")
    except subprocess.TimeoutExpired:
        session.program.kill()
        session.fail("the program did not end after Выход")
    session.orca.terminate()
    try:
        session.orca.wait(10)
    except subprocess.TimeoutExpired:
        session.orca.kill()
    if session.failures:
        print(f"{len(session.failures)} failed checks")
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
