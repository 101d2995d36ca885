"""Behaviours and the context each runs in.

A behaviour is a function of one argument, the Test, marked @behaviour in
a module of behaviours; each becomes one CTest entry of its own, named by
the function in CamelCase (tarabon_desktop_tests in Desktop.cmake, which
reads the marks without running anything). The mark's arguments, literal
values only:
  timeout=SECONDS  CTest's bound for the entry (default 300)
  labels=(...)     labels besides the module's
  serial=True      the entry runs alone (say why beside it)
  resource="name"  the entries that name it run one at a time
  only="linux"     registered only for that platform ("linux" or "wine")
  cases=("a", ...) one entry for each case, Behaviour.a, ...; the function
                   reads its case from test.case
A behaviour that does not apply where it runs raises Skip (reported by
CTest as skipped, not passed).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

BEHAVIOURS = {}


def camel(name):
    return "".join(part[:1].upper() + part[1:] for part in name.split("_"))


def behaviour(function=None, **marks):
    def mark(f):
        BEHAVIOURS[camel(f.__name__)] = f
        return f
    return mark(function) if function else mark


class Test:
    """What a behaviour is given: its settings (the paths CMake hands over,
    NAME=VALUE), a private runtime folder, processes that end with it, and
    logs shown when it fails."""

    def __init__(self, name, platform, settings, case=None):
        self.name = name
        self.case = case
        self.platform = platform
        self.settings = settings
        self._runtime = None
        self._ends = []
        self._logs = []

    def __getitem__(self, key):
        if key not in self.settings:
            raise KeyError(f"the setting {key}= was not given")
        return self.settings[key]

    def get(self, key, default=None):
        return self.settings.get(key, default)

    @property
    def under_wine(self):
        return self.platform == "wine"

    def runtime(self):
        """The test's own runtime folder (XDG_RUNTIME_DIR), made once."""
        if self._runtime is None:
            self._runtime = tempfile.mkdtemp(prefix="tarabon-test-")
            os.chmod(self._runtime, 0o700)
            os.environ["XDG_RUNTIME_DIR"] = self._runtime
            self.on_end(lambda: shutil.rmtree(self._runtime, ignore_errors=True))
        return self._runtime

    def path(self, name):
        return os.path.join(self.runtime(), name)

    def on_end(self, action):
        self._ends.append(action)

    def start(self, command, log=None, env=None, show_log=False, stdin=subprocess.DEVNULL, **kwargs):
        """A process that the test ends (SIGTERM, then SIGKILL) if it is
        still running when the test ends. Its standard error (and output)
        go to the named log in the runtime folder."""
        out = open(self.path(log), "ab") if log else subprocess.DEVNULL
        process = subprocess.Popen(command, stdin=stdin, stdout=kwargs.pop("stdout", out), stderr=out, env=env,
                                   **kwargs)
        if log:
            out.close()
            if show_log:
                self._logs.append(log)
        self.on_end(lambda: end_process(process))
        return process

    def read_log(self, name):
        try:
            with open(self.path(name), encoding="utf-8", errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def show_on_failure(self, log):
        self._logs.append(log)

    def failed(self):
        for log in self._logs:
            text = self.read_log(log).rstrip()
            if text:
                print(f"  {log}:", file=sys.stderr)
                for line in text.splitlines()[-60:]:
                    print(f"    {line}", file=sys.stderr)

    def end(self):
        while self._ends:
            try:
                self._ends.pop()()
            except Exception as problem:  # an ending that fails must not hide the others
                print(f"  (while ending: {problem})", file=sys.stderr)


def end_process(process, seconds=5):
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
