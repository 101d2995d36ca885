"""The real program under Xvfb and openbox, read through the accessibility
bus as a screen reader reads it, driven from the keyboard: in a Russian and
in an English locale (the cases)."""
import os

from model import bus, display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, HELP, INPUT_LINE, MAIN, TRANSCRIPT
from model.waits import check, check_equal

from model.reading import check_about, check_answer_announced, check_dialog, check_help, check_main_window

LOCALES = ("ru_RU.UTF-8", "C.UTF-8")
# Qt's own items of an edit's context menu, as the bus names them (without
# the shortcut after the tab), in the person's language.
CONTEXT_MENU = {
    "ru": ["Отменить действие", "Повторить действие", "Вырезать", "Копировать", "Вставить", "Удалить",
           "Выделить всё"],
    "en": ["Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"],
}


def session(t):
    os.environ["LC_ALL"] = t.case
    Display(t)
    bus.start(t)
    return bus.Accessible(t, t["tarabon"])


@behaviour(cases=LOCALES)
def the_main_window_is_read_and_a_say_announced(t):
    program = session(t)
    announcements = bus.Announcements()
    main = check_main_window(program)
    program.program.say("Привет")
    check_answer_announced(announcements, "Привет", "ПРИВЕТ")
    check_equal(bus.text_of(program.control(main, "text", TRANSCRIPT)), phrases.exchange("Привет", "ПРИВЕТ"),
                "the transcript as read through the Text interface")
    display.menu("Выход")
    check_equal(program.exit_code(), 0, "the exit code after Выход")


@behaviour(cases=LOCALES)
def help_is_read_modal_over_an_inactive_main_window(t):
    program = session(t)
    main = check_main_window(program)
    display.menu("Справка...")
    check_dialog(program, HELP, check_help)
    check("active" not in bus.states(main), "the main window stays active under the modal Help")
    display.keys("alt+F4")
    program.wait_closed(HELP)
    program.wait_focus_back()


@behaviour(cases=LOCALES)
def about_is_read_with_its_labels_and_its_button_focused(t):
    program = session(t)
    main = check_main_window(program)
    display.menu("О программе...")
    check_dialog(program, ABOUT, check_about)
    display.keys("Return")
    program.wait_closed(ABOUT)
    program.wait_focus_back()
    check("modal" not in bus.states(main), "the main window says it is modal")


def context_menu_items(program, control):
    """Right-clicks the control as a person would; the menu's items as the
    bus names them, read from the menu's own 'showing' event."""
    Atspi, GLib = bus.atspi()
    seen = []

    def on_showing(event):
        try:
            if event.source.get_role_name() == "popup menu" and event.detail1 and not seen:
                seen.append([c.get_name().split("\t")[0] for c in bus.children(event.source)
                             if c.get_role_name() == "menu item"])
        except GLib.GError:
            pass

    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    box = control.get_extents(Atspi.CoordType.SCREEN)
    display.click(box.x + box.width // 2, box.y + box.height // 2, button=3)
    items = bus.wait_for(f"the context menu of {bus.describe(control)}", lambda: seen and seen[0])
    display.keys("Escape")
    listener.deregister("object:state-changed:showing")
    return items


@behaviour(cases=LOCALES)
def the_edits_context_menus_speak_the_persons_language(t):
    program = session(t)
    main = program.wait_window(MAIN)
    expected = CONTEXT_MENU[bus.language()]
    for name in (INPUT_LINE, TRANSCRIPT):
        items = context_menu_items(program, program.control(main, "text", name))
        print(f"  context menu of «{name}» ({bus.language()}): {items}")
        check_equal(items, expected, f"the context menu of «{name}»")
