#!/usr/bin/python3
"""The real tarabon as a screen reader meets it: through the accessibility
bus (AT-SPI), fed by Qt's bridge. Starts the program with accessibility on
and reads its tree with the AT-SPI client library.

Usage: screen_reader.py keyboard TARABON   (an X display with a window
                                           manager; keys typed with xdotool)
       screen_reader.py actions TARABON    (any display, Wayland included:
                                           the program is worked through its
                                           accessible actions alone)

Needs a session bus with the accessibility bus on it (see with_bus.sh).
Prints the tree of each window as read and what the transcript announced.
"""
import os
import re
import signal
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
# The per-interface getters are deprecated but are what Debian 12 has.
warnings.filterwarnings("ignore", category=DeprecationWarning)
from gi.repository import Atspi, GLib  # noqa: E402

MAIN = "Тарабон. Программа-собеседник"
HELP = "Как работает Тарабон?"
ABOUT = "   О программе"
ANSWER = "Тарабон: Очень приятно Вас видеть."
# Qt's own items of an edit's context menu, as the bus names them (without
# the shortcut after the tab), in the person's language.
CONTEXT_MENU = {
    "ru": ["Отменить действие", "Повторить действие", "Вырезать", "Копировать", "Вставить", "Удалить",
           "Выделить всё"],
    "en": ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"],
}
SHOWN_STATES = {"active", "focused", "modal", "showing"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds):
    """Lets the bus's events in for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, probe, seconds=10.0):
    end = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except GLib.GError:
            found = None
        if found:
            return found
        if time.monotonic() > end:
            raise Failure(f"{what}: not seen within {seconds:g} s")
        pump(0.05)


def states(node):
    return {state.value_nick for state in node.get_state_set().get_states()}


def children(node):
    # A window that closes meanwhile takes its children with it.
    try:
        return [c for c in (node.get_child_at_index(i) for i in range(node.get_child_count())) if c]
    except GLib.GError:
        return []


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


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


class Program:
    def __init__(self, path):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([path], env=env, stdout=subprocess.DEVNULL)
        self.app = wait_for("the program on the accessibility bus", self.find_app)

    def find_app(self):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid and app.get_child_count() > 0:
                    return app
            except GLib.GError:
                pass
        return None

    def window(self, role, name):
        """The shown top-level window of this role and name, or None."""
        for window in children(self.app):
            if window.get_role_name() == role and window.get_name() == name and "showing" in states(window):
                return window
        return None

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

    def exit_code(self, seconds=10):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise Failure(f"the program did not end within {seconds} s")


def act(node, action):
    """Does a named action. Qt answers an action only once its handler has
    returned, and a modal window's handler returns when the window closes: so
    the answer is not waited for."""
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


def ask_to_close(title):
    """Asks an X window to close, as a window manager does for its close box
    (WM_DELETE_WINDOW), where no window manager of the X kind is there."""
    import ctypes

    found = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(title)}$"], capture_output=True, text=True)
    check(found.returncode == 0 and found.stdout.split(), f"no X window «{title}»")
    window = int(found.stdout.split()[0])

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    check(display, "cannot open the X display")
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


class Announcements:
    """The transcript's text-changed events: what a screen reader can speak."""

    def __init__(self):
        self.inserted = []
        self.listener = Atspi.EventListener.new(self.on_event)
        self.listener.register("object:text-changed:insert")

    def on_event(self, event):
        try:
            self.inserted.append((event.source.get_name(), event.any_data))
        except GLib.GError:
            pass


def check_main_window(program, focus=True):
    main = wait_for("the main window", lambda: program.window("frame", MAIN))
    print("  main window:")
    print_tree(main)
    check(not focus or "active" in states(main), f"the main window is not active: {describe(main)}")
    check("modal" not in states(main), "the main window says it is modal")
    replika = program.control(main, "text", "Ваша реплика")
    check(not focus or "focused" in states(replika), f"the input line is not focused: {describe(replika)}")
    check(replika.get_description(), "the input line has no description")
    program.control(main, "push button", "Сказать")
    dialog = program.control(main, "text", "Диалог")
    check(text_of(dialog) == "", f"the transcript is not empty at start: {text_of(dialog)!r}")
    for item in ("Диалог", "Новый диалог", "Выход", "Справка", "Справка...", "О программе..."):
        program.control(main, "menu item", item)
    return main


def check_dialog(program, name, inside, focus=True):
    dialog = wait_for(f"the dialog «{name}»", lambda: program.window("dialog", name))
    pump(0.3)
    print(f"  {name.strip()}, shown modally:")
    print_tree(dialog)
    check("modal" in states(dialog), f"«{name}» is not modal while shown modally: {describe(dialog)}")
    if focus:
        check("active" in states(dialog), f"«{name}» is not active: {describe(dialog)}")
    inside(dialog, focus)
    return dialog


def check_help(program, dialog, focus):
    memo = program.control(dialog, "text", "Справка")
    check(not focus or "focused" in states(memo), f"the Help text is not focused: {describe(memo)}")
    text = text_of(memo)
    check(text.startswith("Программа Тарабон - пример простейшей необучаемой программы-собеседника.\n"),
          f"the Help text as read: {text[:80]!r}")
    check(text.count("\n") == 13, f"the Help text has {text.count(chr(10))} line breaks, not 13")


def check_about(program, dialog, focus):
    for label in ("Тарабон", "Программа-собеседник", "Разработчики, 2026", "tarabon@example.org",
                  "https://example.org/"):
        program.control(dialog, "label", label)
    button = program.control(dialog, "push button", "Закрыть")
    check(not focus or "focused" in states(button), f"«Закрыть» is not focused: {describe(button)}")
    return button


def wait_closed(program, role, name, focus=True):
    wait_for(f"«{name}» closed", lambda: program.window(role, name) is None)
    if not focus:
        return
    replika = wait_for("the focus back in the input line", program.focused)
    check(replika.get_name() == "Ваша реплика", f"the focus went to {describe(replika)}")


def check_answer_announced(program, announcements):
    heard = wait_for("the answer in a text-changed event of the transcript",
                     lambda: [text for source, text in announcements.inserted
                              if source == "Диалог" and ANSWER in text])
    print(f"  after a say, the transcript announced: {heard[0]!r}")


def context_menu_items(program, control):
    """Right-clicks the control as a person would; the menu's items as the bus
    names them, read from the menu's own 'showing' event."""
    seen = []

    def on_showing(event):
        try:
            if event.source.get_role_name() == "popup menu" and event.detail1 and not seen:
                seen.append([c.get_name().split("\t")[0] for c in children(event.source)
                             if c.get_role_name() == "menu item"])
        except GLib.GError:
            pass

    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    box = control.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                    "click", "3"], check=True)
    items = wait_for(f"the context menu of {describe(control)}", lambda: seen and seen[0])
    keys("Escape")
    listener.deregister("object:state-changed:showing")
    return items


def language():
    for variable in ("LC_ALL", "LC_MESSAGES", "LANG"):
        value = os.environ.get(variable)
        if value:
            return "ru" if value.startswith("ru") else "en"
    return "en"


def run_keyboard(path):
    announcements = Announcements()
    program = Program(path)
    main = check_main_window(program)

    subprocess.run(["xdotool", "type", "--delay", "30", "Привет"], check=True)
    keys("Return")
    check_answer_announced(program, announcements)
    check(text_of(program.control(main, "text", "Диалог")) == "Человек: Привет\n" + ANSWER + "\n",
          "the transcript as read through the Text interface")

    keys("alt+Cyrillic_es", "Cyrillic_es")
    check_dialog(program, HELP, lambda d, f: check_help(program, d, f))
    check("active" not in states(main), "the main window stays active under the modal Help")
    keys("alt+F4")
    wait_closed(program, "dialog", HELP)

    keys("alt+Cyrillic_es", "Cyrillic_o")
    check_dialog(program, ABOUT, lambda d, f: check_about(program, d, f))
    keys("Return")
    wait_closed(program, "dialog", ABOUT)
    check("modal" not in states(main), "the main window says it is modal")

    expected = CONTEXT_MENU[language()]
    for name in ("Ваша реплика", "Диалог"):
        items = context_menu_items(program, program.control(main, "text", name))
        print(f"  context menu of «{name}» ({language()}): {items}")
        check(items == expected, f"context menu of «{name}»: {items}, not {expected}")

    keys("alt+Cyrillic_de", "Cyrillic_ve")
    code = program.exit_code()
    check(code == 0, f"exit code after Выход: {code}")


def run_actions(path, end_in_help):
    announcements = Announcements()
    program = Program(path)
    # A headless compositor with no keyboard activates what it likes.
    main = check_main_window(program, focus=False)

    program.control(main, "text", "Ваша реплика").get_editable_text_iface().set_text_contents("Привет")
    act(program.control(main, "push button", "Сказать"), "Press")
    check_answer_announced(program, announcements)

    act(program.control(main, "menu item", "О программе..."), "Press")
    dialog = check_dialog(program, ABOUT, lambda d, f: check_about(program, d, f), focus=False)
    act(program.control(dialog, "push button", "Закрыть"), "Press")
    wait_closed(program, "dialog", ABOUT, focus=False)

    act(program.control(main, "menu item", "Справка..."), "Press")
    check_dialog(program, HELP, lambda d, f: check_help(program, d, f), focus=False)
    # While Help is shown the main window refuses the bus's actions, as it
    # refuses keys and clicks.
    transcript = text_of(program.control(main, "text", "Диалог"))
    for item in ("О программе...", "Новый диалог", "Выход"):
        act(program.control(main, "menu item", item), "Press")
    act(program.control(main, "push button", "Сказать"), "Press")
    pump(0.5)
    check(program.window("dialog", ABOUT) is None, "«О программе...» opened About over Help")
    check(program.process.poll() is None, "«Выход» ended the program with Help open")
    check(text_of(program.control(main, "text", "Диалог")) == transcript,
          "«Сказать» or «Новый диалог» answered with Help open")
    print("  with Help open, the main window's actions are refused")
    if end_in_help:
        # Nothing here can reach the close box: the session ends the program
        # with the dialog open, as a logout would.
        program.process.send_signal(signal.SIGTERM)
        code = program.exit_code()
        check(code == 0, f"exit code after SIGTERM with Help open: {code}")
        return
    ask_to_close(HELP)
    wait_closed(program, "dialog", HELP, focus=False)
    act(program.control(main, "menu item", "Выход"), "Press")
    code = program.exit_code()
    check(code == 0, f"exit code after Выход: {code}")


def main(argv):
    if len(argv) not in (3, 4) or argv[1] not in ("keyboard", "actions"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        if argv[1] == "keyboard":
            run_keyboard(argv[2])
        else:
            run_actions(argv[2], end_in_help=len(argv) == 4 and argv[3] == "end-in-help")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
