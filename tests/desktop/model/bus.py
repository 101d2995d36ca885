"""The accessibility bus, as a screen reader meets the program: a session
bus of the test's own with the accessibility bus on it (as a desktop
session with a screen reader has them), the program started with
accessibility on, and its tree read with the AT-SPI client library."""
import os
import re
import subprocess
import time
import warnings

from .facts import INPUT_LINE, MAIN
from .program import Program, environment
from .waits import BOUND, NOT_YET, STARTING, Failure, check, wait_until

_atspi = None


def atspi():
    """The client library, loaded once the test's bus is in place."""
    global _atspi
    if _atspi is None:
        import gi
        gi.require_version("Atspi", "2.0")
        # The per-interface getters are deprecated but are what Debian 12 has.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        from gi.repository import Atspi, GLib
        NOT_YET.append(GLib.GError)
        _atspi = (Atspi, GLib)
    return _atspi


def start(test):
    """A session bus of this test's own, and the accessibility bus on it;
    both end with the test."""
    readable, writable = os.pipe()
    test.start(["dbus-daemon", "--session", "--nofork", f"--print-address={writable}"], pass_fds=(writable,),
               log="dbus.log")
    os.close(writable)
    with os.fdopen(readable) as named:
        address = named.readline().strip()
    if not address:
        raise Failure(f"the session bus did not start: {test.read_log('dbus.log')}")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    test.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], log="at-spi.log")
    wait_until(lambda: subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                       "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                      capture_output=True).returncode == 0, STARTING, "the accessibility bus")


def pump(seconds):
    """Lets the bus's events in for a while."""
    _, GLib = atspi()
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, probe, seconds=BOUND):
    """wait_until, letting the bus's events in between two asks."""
    return wait_until(probe, seconds, what, meanwhile=pump)


def states(node):
    return {state.value_nick for state in node.get_state_set().get_states()}


def children(node):
    # A window that closes meanwhile takes its children with it.
    _, GLib = atspi()
    try:
        return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c]
    except GLib.GError:
        return []


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


SHOWN_STATES = {"active", "focused", "modal", "showing"}


def describe(node):
    shown = sorted(states(node) & SHOWN_STATES)
    return f"{node.get_role_name()} «{node.get_name()}»" + (f" [{', '.join(shown)}]" if shown else "")


def print_tree(node, depth=0):
    # Scroll bars and the fillers that hold them say nothing a person reads.
    if node.get_role_name() in ("filler", "scroll bar") and not node.get_name() and depth > 1:
        return
    print("    " + "  " * depth + describe(node))
    for child in children(node):
        print_tree(child, depth + 1)


def text_of(node):
    text = node.get_text_iface()
    check(text is not None, f"{describe(node)} has no Text interface")
    return text.get_text(0, text.get_character_count())


def application(pid):
    """The program's application on the bus, once it has windows there."""
    Atspi, GLib = atspi()
    for app in children(Atspi.get_desktop(0)):
        try:
            if app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        except GLib.GError:
            pass
    return None


class Accessible:
    """The program started with accessibility on, as a screen reader meets
    it: its application on the bus, its windows and controls by role and
    name."""

    def __init__(self, test, path, launcher=(), env=None, wait_main=False):
        self.program = Program(test, path, launcher=launcher, wait_main=wait_main,
                               env=environment(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(env or {})))
        self.process = self.program.process
        self.app = wait_for("the program on the accessibility bus", lambda: application(self.process.pid))

    def window(self, role, name):
        """The shown top-level window of this role and name, or None."""
        for window in children(self.app):
            if window.get_role_name() == role and window.get_name() == name and "showing" in states(window):
                return window
        return None

    def wait_window(self, window, seconds=BOUND):
        return wait_for(f"the window «{window.caption.strip()}»", lambda: self.window(window.role, window.caption),
                        seconds)

    def wait_closed(self, window, seconds=BOUND):
        wait_for(f"«{window.caption.strip()}» closed", lambda: self.window(window.role, window.caption) is None,
                 seconds)

    def control(self, root, role, name):
        for node in walk(root):
            if node.get_role_name() == role and node.get_name() == name:
                return node
        raise Failure(f"no {role} «{name}» under {describe(root)}")

    def focused(self):
        for node in walk(self.app):
            if "focused" in states(node) and node.get_role_name() != "filler":
                return node
        return None

    def wait_focus_back(self):
        """The focus back in the input line."""
        node = wait_for("the focus back in the input line", self.focused)
        check(node.get_name() == INPUT_LINE, f"the focus went to {describe(node)}")

    def transcript(self):
        """The transcript's text, read through its Text interface ("" while
        the program is not on the bus)."""
        main = self.window(MAIN.role, MAIN.caption)
        if main is None:
            return ""
        from .facts import TRANSCRIPT
        for node in walk(main):
            if node.get_role_name() == "text" and node.get_name() == TRANSCRIPT:
                return text_of(node)
        return ""

    def exit_code(self, seconds=BOUND):
        return self.program.exit_code(seconds)


def act(node, action):
    """Does a named action. Qt answers an action only once its handler has
    returned, and a modal window's handler returns when the window closes:
    so the answer is not waited for."""
    Atspi, GLib = atspi()
    actions = node.get_action_iface()
    check(actions is not None, f"{describe(node)} has no actions")
    names = [actions.get_action_name(i) for i in range(actions.get_n_actions())]
    check(action in names, f"{describe(node)} has no action {action}: {names}")
    Atspi.set_timeout(300, -1)
    try:
        actions.do_action(names.index(action))
    except GLib.GError:
        pass
    finally:
        Atspi.set_timeout(25000, -1)


class Announcements:
    """The text-changed events of the program's texts: what a screen reader
    can speak, as (the text's name, what was inserted)."""

    def __init__(self):
        Atspi, GLib = atspi()
        self.inserted = []

        def on_event(event):
            try:
                self.inserted.append((event.source.get_name(), event.any_data))
            except GLib.GError:
                pass

        self.listener = Atspi.EventListener.new(on_event)
        self.listener.register("object:text-changed:insert")


def language():
    """The person's language, as the locale names it."""
    for variable in ("LC_ALL", "LC_MESSAGES", "LANG"):
        value = os.environ.get(variable)
        if value:
            return "ru" if re.match("ru", value) else "en"
    return "en"
