"""What a screen reader learns of the program through the accessibility
bus, checked the same way by the keyboard's sessions (a11y/)
and by the Wayland sessions worked through the bus's actions alone
(wayland/)."""
from . import bus, phrases
from .facts import (ABOUT_LABELS, CLOSE_BUTTON, HELP_FIRST_LINE, HELP_LINE_BREAKS, HELP_TEXT, INPUT_LINE, ITEMS,
                    MAIN, MENUS, SAY_BUTTON, TRANSCRIPT)
from .waits import check


def check_main_window(program, focus=True):
    main = program.wait_window(MAIN)
    print("  main window:")
    bus.print_tree(main)
    if focus:
        bus.wait_for("the main window active", lambda: "active" in bus.states(main))
    check("modal" not in bus.states(main), "the main window says it is modal")
    line = program.control(main, "text", INPUT_LINE)
    if focus:
        bus.wait_for("the input line focused", lambda: "focused" in bus.states(line))
    check(line.get_description(), "the input line has no description")
    program.control(main, "push button", SAY_BUTTON)
    transcript = bus.text_of(program.control(main, "text", TRANSCRIPT))
    check(transcript == "", f"the transcript is not empty at start: {transcript!r}")
    for item in (*MENUS, *ITEMS):
        program.control(main, "menu item", item)
    return main


def check_dialog(program, dialog, inside, focus=True):
    window = program.wait_window(dialog)
    print(f"  {dialog.caption.strip()}, shown modally:")
    bus.print_tree(window)
    check("modal" in bus.states(window), f"«{dialog.caption}» is not modal while shown modally")
    if focus:
        check("active" in bus.states(window), f"«{dialog.caption}» is not active: {bus.describe(window)}")
    inside(program, window, focus)
    return window


def check_help(program, window, focus):
    memo = program.control(window, "text", HELP_TEXT)
    if focus:
        bus.wait_for("the Help text focused", lambda: "focused" in bus.states(memo))
    text = bus.text_of(memo)
    check(text.startswith(HELP_FIRST_LINE + "\n"), f"the Help text as read: {text[:80]!r}")
    check(text.count("\n") == HELP_LINE_BREAKS,
          f"the Help text has {text.count(chr(10))} line breaks, not {HELP_LINE_BREAKS}")


def check_about(program, window, focus):
    for label in ABOUT_LABELS:
        program.control(window, "label", label)
    button = program.control(window, "push button", CLOSE_BUTTON)
    if focus:
        bus.wait_for(f"«{CLOSE_BUTTON}» focused", lambda: "focused" in bus.states(button))
    return button


def check_answer_announced(announcements, said, keyword):
    """The answer to a say reaches the bus as the transcript's text-changed
    event."""
    answer = phrases.answer_to(keyword)
    heard = bus.wait_for("the answer in a text-changed event of the transcript",
                         lambda: [text for source, text in announcements.inserted
                                  if source == TRANSCRIPT and answer in text])
    print(f"  after «{said}», the transcript announced: {heard[0]!r}")
