"""The real program under Xvfb and openbox, driven as a person drives it:
typing Russian, Enter, the transcript read back through the clipboard, the
menus by their keys, Help and About at the main window's corner + 20,
Escape in About, the window manager's minimise and restore, the close box,
Alt+F4, "Выход", and exit code 0 from each. The same behaviours for the
Windows program, with Wine as the launcher (platform wine). With the
setting shots=FOLDER (or TARABON_SHOTS=FOLDER), the screenshots for the documentation are taken."""
import os

from model import desktop_session, display, phrases, wine
from model.behaviour import behaviour
from model.facts import ABOUT, DIALOG_OFFSET, HELP, MAIN_CLIENT_WIDTH, MAIN_CORNER, MENUS
from model.waits import BOUND, check, check_equal, wait_until


def shot(t, name, crop):
    """The three windows on Linux, the main window under Wine."""
    folder = t.get("shots") or os.environ.get("TARABON_SHOTS")
    if not folder or (t.under_wine and name != "main"):
        return
    t.display.screenshot(os.path.join(folder, "windows.png" if t.under_wine else f"{name}.png"), crop)


@behaviour
def the_main_window_opens_as_designed(t):
    app = desktop_session(t)
    width, _ = display.client_size(app.main)
    check_equal(width, MAIN_CLIENT_WIDTH, "the main window's client width")
    if t.under_wine:
        # Wine keeps each window's client where Windows' own frame would put
        # it and lets openbox draw a frame of other widths around it: only
        # the corners' distances are the program's on this screen.
        return
    corner = display.frame_corner(app.main)
    check_equal(corner, MAIN_CORNER, "the main window's outer corner")


@behaviour(only="wine")
def the_main_window_carries_the_icon(t):
    """At 16 and 32 pixels: in the 32-pixel one, the eye's white and green
    pixels where the pixel map has them."""
    app = desktop_session(t)
    raw = display.run("xprop", "-notype", "-id", str(app.main), "32c", "_NET_WM_ICON")
    values = [int(v) for v in raw.split("=", 1)[1].replace(",", " ").split()]
    sizes, i = {}, 0
    while i + 2 <= len(values):
        w, h = values[i], values[i + 1]
        sizes[w] = values[i + 2:i + 2 + w * h]
        i += 2 + w * h
    big = sizes.get(32, [0] * 1024)
    check_equal(sorted(sizes), [16, 32], "the icon's sizes")
    eye = (big[7 * 32 + 10], big[7 * 32 + 11])
    check(eye == (0xffffffff, 0xff00a000), f"the 32-pixel icon's eye: {eye[0]:08x} {eye[1]:08x}")


@behaviour
def says_are_answered_in_the_transcript(t):
    app = desktop_session(t)
    app.say("Привет!")
    app.say("Как дела?")
    app.expect_transcript(phrases.exchange("Привет!", "ПРИВЕТ") + phrases.exchange("Как дела?", "ДЕЛА?"),
                          "the transcript after two says")
    if t.get("shots") or os.environ.get("TARABON_SHOTS"):
        app.say("Кто ты такой")
        app.expect_transcript(phrases.person_line("Кто ты такой") + "\n" + phrases.answer_to("КТО ТЫ "),
                              "the third say", last_lines=2)
        # Reading the transcript selected it: the cursor moved to its end
        # takes the selection away, as a person's would.
        display.keys("Tab", "Tab", "ctrl+End", "Tab")
        shot(t, "main", "560x380+240+165")


@behaviour
def lines_with_d_e_zh_z_then_help_and_about_with_the_program_alive(t):
    """The letters that once took Wine's text shaping past its glyph buffer
    in the face Wine stands in for the design's (д, е, ж or з at a line's
    start, "е" after "д"), said in a brand-new prefix; then Help, whole and
    from its first line, and About; the program alive throughout."""
    app = desktop_session(t)
    said = ("да", "ежик", "жук", "здравствуй", "где деньги", "дело")
    for line in said:
        app.say(line)
        check(app.alive(), f"the program ended after {line!r} was said")

    def answered(text):
        lines = text.rstrip("\n").split("\n")
        return (lines[0::2] == [phrases.person_line(line) for line in said]
                and len(lines) == 2 * len(said) and all(phrases.is_answer_line(line) for line in lines[1::2]))

    app.expect_transcript(answered, "each line answered")
    help_window = app.open(HELP)
    display.wait_active(help_window)
    if t.under_wine:
        view = wait_until(lambda: wine.probe(t, "view", HELP.caption), 20, "Help's text asked about")
        check_equal(view[0], "first 0", "the first line Help shows")
        check_equal(view[2], "last line shown", "Help's last line")
    check(app.alive(), "the program ended with Help open")
    display.keys("alt+F4")
    display.wait_gone(HELP.caption)
    about = app.open(ABOUT)
    display.wait_active(about)
    display.keys("Return")
    display.wait_gone(ABOUT.caption)
    display.wait_active(app.main)
    app.say("Спасибо")
    app.expect_transcript(phrases.exchange("Спасибо", "СПАСИБО").rstrip("\n"), "a say after both dialogs",
                          last_lines=2)


@behaviour
def a_minimise_and_a_restore_keep_the_transcript(t):
    """The window manager minimises the window and restores it: that is no
    new showing, so the transcript stays as it was."""
    app = desktop_session(t)
    app.say("Привет!")
    app.expect_transcript(phrases.exchange("Привет!", "ПРИВЕТ"), "the transcript before")
    display.run("xdotool", "windowminimize", "--sync", str(app.main))
    wait_until(lambda: display.wm_state(app.main) == "Iconic", BOUND, "the main window minimised")
    # (xdotool says that no window is active while the program is minimised.)
    display.run("xdotool", "windowactivate", "--sync", str(app.main), check_code=False)
    wait_until(lambda: display.wm_state(app.main) == "Normal", BOUND, "the main window restored")
    display.wait_active(app.main)
    app.expect_transcript(phrases.exchange("Привет!", "ПРИВЕТ"), "the transcript after a minimise and a restore")


@behaviour
def help_opens_at_the_corner_and_alt_f4_gives_the_input_line_back(t):
    app = desktop_session(t)
    plus20 = display.plus(display.frame_corner(app.main), DIALOG_OFFSET)
    help_window = app.open(HELP)
    corner = display.wait_corner_settled(help_window)
    check_equal(corner, plus20, "Help's corner")
    display.wait_active(help_window)
    shot(t, "help", "560x400+260+185")
    display.keys("alt+F4")
    display.wait_gone(HELP.caption)
    display.wait_active(app.main)
    app.say("Спасибо")
    app.expect_transcript(phrases.exchange("Спасибо", "СПАСИБО").rstrip("\n"), "a say right after Help closed",
                          last_lines=2)


@behaviour
def about_stays_on_escape_blocks_the_main_window_and_closes_by_its_close_box(t):
    app = desktop_session(t)
    plus20 = display.plus(display.frame_corner(app.main), DIALOG_OFFSET)
    about = app.open(ABOUT)
    corner = display.wait_corner_settled(about)
    check_equal(corner, plus20, "About's corner")
    display.wait_active(about)
    shot(t, "about", "200x200+262+187")
    display.keys("Escape")
    # The main window's close box does not answer while About is open.
    display.click_close_box(app.main)
    check(display.shown(ABOUT.caption), "Escape closed About")
    display.click_close_box(about)
    display.wait_gone(ABOUT.caption)
    # Had Escape closed About, the click on the main window's close box
    # would have ended the program: a say answered shows it did neither.
    display.wait_active(app.main)
    app.say("Привет")
    app.expect_transcript(phrases.exchange("Привет", "ПРИВЕТ"), "a say after About closed")


@behaviour
def about_opens_at_the_dragged_main_windows_corner_and_enter_closes_it(t):
    """After the person has dragged the main window by its title bar, About
    opens at its new corner + 20; Enter on the focused "Закрыть" closes it."""
    app = desktop_session(t)
    before = display.frame_corner(app.main)
    moved = display.drag_frame(app.main, (before[0] + 150, before[1] + 125))
    check(moved != before, f"the drag left the main window at {moved}")
    about = app.open(ABOUT)
    corner = display.wait_corner_settled(about)
    check_equal(corner, display.plus(moved, DIALOG_OFFSET), f"About's corner after the move to {moved}")
    display.wait_active(about)
    display.keys("Return")
    display.wait_gone(ABOUT.caption)


@behaviour
def the_menu_bar_from_the_keyboard_hands_the_focus_back(t):
    """The unfinished line is not selected, the next key goes after it."""
    app = desktop_session(t)
    display.type_text("абв")
    display.keys(MENUS["Диалог"])
    display.keys("Escape", "Escape")
    app.say("г")
    app.expect_transcript(lambda text: text.split("\n")[0] == phrases.person_line("абвг"),
                          "the line after Alt+Д, Esc, Esc")


@behaviour
def exit_from_the_menu_ends_the_program(t):
    app = desktop_session(t)
    app.say("Привет")
    app.choose("Выход")
    app.expect_exit(0, "after Выход")


@behaviour
def the_close_box_ends_the_program(t):
    app = desktop_session(t)
    app.say("Привет")
    app.expect_transcript(phrases.exchange("Привет", "ПРИВЕТ"), "the say before closing")
    display.click_close_box(app.main)
    app.expect_exit(0, "after the close box")


@behaviour
def alt_f4_ends_the_program(t):
    app = desktop_session(t)
    display.keys("alt+F4")
    app.expect_exit(0, "after Alt+F4")


@behaviour(only="linux")
def the_session_ending_ends_it_with_a_modal_window_open(t):
    """SIGTERM at logout or shutdown. Windows ends a program at logout by
    ending its process, so there is nothing of the program's to check under
    Wine."""
    app = desktop_session(t)
    app.open(ABOUT)
    app.end_by_signal("with About open")
