"""The real program in a Wayland session, a headless weston: where the
session has an X display too (Xwayland, as GNOME and KDE Plasma give), the
program takes it; with only the Wayland display it runs natively. Either
way it starts, says, opens and closes its dialogs and ends with exit 0,
worked through the accessibility bus: nothing here can type into a Wayland
window. The cases are the two paths."""
import os
import re
import signal

from model import bus, display
from model.behaviour import behaviour
from model.facts import ABOUT, CLOSE_BUTTON, HELP, INPUT_LINE, MAIN, SAY_BUTTON, TRANSCRIPT
from model.wayland import Weston
from model.waits import check, check_equal

from model.reading import check_about, check_answer_announced, check_dialog, check_help, check_main_window

PATHS = ("Xwayland", "Native")


def session(t):
    weston = Weston(t)
    if t.case == "Xwayland":
        os.environ.update(WAYLAND_DISPLAY=weston.socket, DISPLAY=weston.x_display)
        changes = {}
    else:
        os.environ["WAYLAND_DISPLAY"] = weston.socket
        # Qt's Wayland platform leaves the protocol objects of libwayland-client
        # and of an unloaded graphics module to the process's end; a sanitizer
        # build would count them as the program's leaks.
        changes = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0", "WAYLAND_DEBUG": "client"}
    bus.start(t)
    program = bus.Accessible(t, t["tarabon"], env=changes)
    # A headless compositor with no keyboard activates what it likes.
    return program, check_main_window(program, focus=False)


@behaviour(cases=PATHS)
def a_say_made_through_the_bus_is_answered(t):
    program, main = session(t)
    announcements = bus.Announcements()
    program.control(main, "text", INPUT_LINE).get_editable_text_iface().set_text_contents("Привет")
    bus.act(program.control(main, "push button", SAY_BUTTON), "Press")
    check_answer_announced(announcements, "Привет", "ПРИВЕТ")
    bus.act(program.control(main, "menu item", "Выход"), "Press")
    check_equal(program.exit_code(), 0, "the exit code after Выход")
    if t.case == "Native":
        check(re.search(r"xdg_toplevel@\d+\.set_title\(\"" + re.escape(MAIN.caption) + r"\"\)", t.read_log("app.log")),
              "no Wayland window with the main window's caption")


@behaviour(cases=PATHS)
def about_opens_and_closes_through_the_bus(t):
    program, main = session(t)
    bus.act(program.control(main, "menu item", "О программе..."), "Press")
    window = check_dialog(program, ABOUT, check_about, focus=False)
    bus.act(program.control(window, "push button", CLOSE_BUTTON), "Press")
    program.wait_closed(ABOUT)


@behaviour(cases=PATHS)
def with_help_open_the_main_windows_actions_are_refused(t):
    """As it refuses keys and clicks. Then Help is closed as its close box
    would; on Wayland alone nothing here can reach the close box, and the
    session ends the program with the dialog open, as a logout would."""
    program, main = session(t)
    bus.act(program.control(main, "menu item", "Справка..."), "Press")
    check_dialog(program, HELP, check_help, focus=False)
    transcript = bus.text_of(program.control(main, "text", TRANSCRIPT))
    for item in ("О программе...", "Новый диалог", "Выход"):
        bus.act(program.control(main, "menu item", item), "Press")
    bus.act(program.control(main, "push button", SAY_BUTTON), "Press")
    # The program answers the bus's calls in the order they came: once it
    # has answered this read, it has handled the actions before it.
    check_equal(bus.text_of(program.control(main, "text", TRANSCRIPT)), transcript,
                "the transcript after «Сказать» and «Новый диалог» with Help open")
    check(program.window(ABOUT.role, ABOUT.caption) is None, "«О программе...» opened About over Help")
    check(program.process.poll() is None, "«Выход» ended the program with Help open")
    if t.case == "Native":
        program.process.send_signal(signal.SIGTERM)
        check_equal(program.exit_code(), 0, "the exit code after SIGTERM with Help open")
        return
    display.send_delete_window(display.wait_window(HELP.caption))
    program.wait_closed(HELP)
    bus.act(program.control(main, "menu item", "Выход"), "Press")
    check_equal(program.exit_code(), 0, "the exit code after Выход")
