"""Three copies of the program at once under Xvfb and openbox: each
answers its own says, and each ends with exit code 0."""
from model import display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import MAIN
from model.program import Program

# They all open at the same place; spread out, a click reaches each one's
# input line, as a person's would.
PLACES = ((0, 0), (640, 0), (0, 420))


def click_input_line(window):
    x, y = display.client_corner(window)
    _, height = display.client_size(window)
    display.click(x + 100, y + height - 12)
    display.wait_active(window)


@behaviour
def three_copies_each_answer_their_own_says(t):
    Display(t)
    copies = [Program(t, t["tarabon"], wait_main=False, log=f"copy{i}.log") for i in (1, 2, 3)]
    for copy in copies:
        copy.main = display.wait_window(MAIN.caption, pid=copy.pid)
    for copy, (x, y) in zip(copies, PLACES):
        display.run("xdotool", "windowmove", "--sync", str(copy.main), str(x), str(y))
    for number, copy in enumerate(copies, 1):
        click_input_line(copy.main)
        copy.say(f"Привет, копия {number}")
    for number, copy in enumerate(copies, 1):
        click_input_line(copy.main)
        copy.expect_transcript(phrases.exchange(f"Привет, копия {number}", "ПРИВЕТ"),
                               f"copy {number} holds its own say only")
    for number, copy in enumerate(copies, 1):
        click_input_line(copy.main)
        display.keys("alt+F4")
        copy.expect_exit(0, f"of copy {number}")
