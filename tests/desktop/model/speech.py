"""Orca, the screen reader, with its speech going nowhere but its own log,
read back utterance by utterance ("SPEECH OUTPUT: '...'"): what a blind
person hears. Needs the test's display and session bus with the
accessibility bus (bus.start) and a Russian locale for Russian speech.
(Not named orca.py: beside run_orca.py, that would hide Orca's own package
from it.)"""
import os
import re
import sys

from . import bus
from .waits import BOUND, STARTING, Failure, settled

HERE = os.path.dirname(os.path.abspath(__file__))
# How Orca 43 speaks the keys it echoes, in Russian.
KEY_NAMES = {" ": "пробел", "!": "восклицательный знак", "?": "вопрос", ",": "запятая"}


def echoes(line):
    """What Orca says for each key typed: the letter, or the key's name."""
    return [KEY_NAMES.get(c, c) for c in line if not c.isspace() or c == " "]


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


class Orca:
    """Orca as it first starts, with its defaults, in the test's runtime
    folder; what it has said is gathered in `heard`."""

    def __init__(self, test, seconds=STARTING):
        self.test = test
        self.log = test.path("orca.log")
        prefs = test.path("orca-prefs")
        os.makedirs(prefs)
        env = dict(os.environ, SPEECHD_ADDRESS="unix_socket:/nonexistent/speechd.sock")
        self.process = test.start([sys.executable, os.path.join(HERE, "run_orca.py"), f"--debug-file={self.log}",
                                   "-u", prefs], env=env, log="orca.err")
        test.show_on_failure("orca.err")
        self.speech = Speech(self.log)
        self.heard = []
        self.wait_for("Orca to start", lambda: self.heard, seconds)
        self.settle()
        self.heard = []

    def collect(self, final=False):
        self.heard.extend(self.speech.read(final))
        return self.heard

    def wait_for(self, what, probe, seconds=BOUND):
        """Gathers what Orca says until probe() holds, within the bound."""
        def said():
            self.collect()
            return probe()
        return bus.wait_for(what, said, seconds)

    def step(self, name, action, ready, seconds=BOUND):
        """Does one step; waits until what Orca has said since makes
        ready(heard) true, then for Orca to fall quiet; prints and returns
        all it said meanwhile."""
        self.collect()
        self.heard = []
        action()
        try:
            self.wait_for(f"{name}: what Orca says", lambda: ready(self.heard), seconds)
        finally:
            self.settle()
            heard = list(self.heard)
            print(f"== {name}", flush=True)
            for utterance in heard:
                print(f"   {utterance!r}", flush=True)
        return heard

    def settle(self, quiet=1.5, longest=20):
        """Waits until Orca has had nothing to log for a while: what one
        step makes it say is then all in the log."""
        try:
            settled(self.speech.size, quiet, longest, "Orca's speech")
        except Failure:
            pass  # Orca never stops talking: take what it said so far
        self.collect(final=True)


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


def echoed_in_order(heard, expected):
    """Each key's echo an utterance of its own, in the order typed."""
    spoken = iter(u.strip() for u in heard)
    return all(any(u == echo for u in spoken) for echo in expected)
