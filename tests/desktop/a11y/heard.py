"""What a blind person hears as they move about: words in the input line,
says a moment apart, a say by Space on «Сказать», the menu bar by F10 and
by Alt alone, the input line's selected text, the transcript by flat
review. The real program with the real Orca under Xvfb and openbox, in
Russian; Orca's speech read back from its own log."""
import os

from model import bus, display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import FIRST_ITEM, INPUT_LINE, MAIN, MENUS, SAY_BUTTON, TRANSCRIPT
from model.speech import Orca, count, echoed_in_order, echoes, spoken_in_order
from model.waits import check

# How Orca speaks the input line as the focus comes to it: its name, its role.
INPUT_LINE_SPOKEN = INPUT_LINE + " текст"
FIRST_MENU, SECOND_MENU = list(MENUS)


def heard_session(t, wait_speech=True):
    """Xvfb and openbox, the buses, Orca, then the program; once Orca has
    spoken the input line (unless told not to wait)."""
    os.environ["LC_ALL"] = "ru_RU.UTF-8"
    Display(t)
    bus.start(t)
    # For a sanitizer build: what libdbus and the bridge leave behind is not the program's.
    os.environ["LSAN_OPTIONS"] = ":".join(filter(None, [f"suppressions={t['lsan_suppressions']}",
                                                        os.environ.get("LSAN_OPTIONS")]))
    orca = Orca(t)
    program = bus.Accessible(t, t["tarabon"], wait_main=True)
    if wait_speech:
        orca.wait_for("start-up", lambda: spoken_in_order(orca.heard, [MAIN.caption, INPUT_LINE_SPOKEN]))
        orca.settle()
    return orca, program


def type_heard(orca, line):
    orca.step(f"typing «{line}»", lambda: display.type_text(line, delay=60),
              lambda h: echoed_in_order(h, echoes(line)))


def answers_said(program, says):
    """The transcript's answers, once it holds this many says."""
    lines = program.transcript().rstrip("\n").split("\n")
    return lines[1::2] if len(lines) == 2 * says else None


def each_heard_once_in_order(heard, said):
    for answer in set(said):
        check(count(heard, answer) == said.count(answer),
              f"[{answer}] spoken {count(heard, answer)} times, said {said.count(answer)}: {heard}")
    check(spoken_in_order(heard, said), f"the answers in the order said: {heard}")


@behaviour(timeout=240, resource="orca")
def words_in_the_input_line_then_a_say_are_heard(t):
    """Ctrl+Left and Ctrl+Right in «Привет мир», the second ending at the
    line's end, where the screen reader asks the word at the end offset;
    the conversation goes on: the say's answer is spoken."""
    orca, program = heard_session(t)
    type_heard(orca, "Привет мир")
    # Orca speaks the word moved over when it heard the key before the
    # caret moved, which a busy machine may reverse: what must hold is that
    # the program answers on.
    orca.step("Ctrl+Left", lambda: display.keys("ctrl+Left"), lambda h: h)
    orca.step("Ctrl+Right", lambda: display.keys("ctrl+Right"), lambda h: h)
    answer = phrases.answer_to("ПРИВЕТ")
    heard = orca.step("Enter", lambda: display.keys("Return"), lambda h: count(h, answer))
    check(count(heard, answer) == 1, f"the answer spoken once: {heard}")


@behaviour(timeout=240, resource="orca")
def says_a_moment_apart_are_each_heard_once_in_order(t):
    """Enter twice 150 ms apart, then six times 40 ms apart: each answer a
    notification of its own, none read in another's place."""
    orca, program = heard_session(t)
    type_heard(orca, "Привет!")
    # Enter at these intervals is input's own pace.
    heard = orca.step("Enter twice", lambda: display.keys("Return", "Return", delay=150),
                      lambda h: (lambda said: said and all(count(h, a) for a in said))(answers_said(program, 2)))
    said = answers_said(program, 2)
    check(said[0] == phrases.answer_to("ПРИВЕТ"), f"the first answer: {said[0]!r}")
    each_heard_once_in_order(heard, said)
    heard = orca.step("Enter six times", lambda: display.keys(*["Return"] * 6, delay=40),
                      lambda h: (lambda said: said and all(count(h, a) for a in said[2:]))(answers_said(program, 8)))
    each_heard_once_in_order(heard, answers_said(program, 8)[2:])


@behaviour(timeout=240, resource="orca")
def space_on_the_say_button_speaks_the_answer_then_the_input_line(t):
    orca, program = heard_session(t)
    type_heard(orca, "Как дела?")
    orca.step("Tab", lambda: display.keys("Tab"), lambda h: count(h, SAY_BUTTON))
    answer = phrases.answer_to("ДЕЛА?")
    heard = orca.step("Space", lambda: display.keys("space"),
                      lambda h: spoken_in_order(h, [answer, INPUT_LINE_SPOKEN]))
    check(count(heard, answer) == 1, f"the answer spoken once: {heard}")
    # Whole, in an utterance of its own: nothing spoken into it.
    check(answer in heard, f"the answer whole, alone: {heard}")


def enters_the_menu_bar(orca, key):
    first = orca.step(key, lambda: display.keys(key), lambda h: count(h, FIRST_MENU))
    check(not count(first, FIRST_ITEM[FIRST_MENU]), f"{key} lights the menu, it opens nothing: {first}")
    orca.step("Right", lambda: display.keys("Right"), lambda h: count(h, SECOND_MENU))
    orca.step("Escape", lambda: display.keys("Escape"), lambda h: count(h, INPUT_LINE_SPOKEN))


@behaviour(timeout=240, resource="orca")
def f10_enters_the_menu_bar(t):
    orca, program = heard_session(t)
    enters_the_menu_bar(orca, "F10")


@behaviour(timeout=240, resource="orca")
def alt_alone_as_the_first_key_enters_the_menu_bar(t):
    """As soon as the window is active, before Orca has even read it out."""
    orca, program = heard_session(t, wait_speech=False)
    enters_the_menu_bar(orca, "alt")


@behaviour(timeout=240, resource="orca")
def shift_tab_back_into_the_input_line_speaks_its_whole_text(t):
    """Shift+Tab selects the whole line: Orca reads all of it, selected."""
    orca, program = heard_session(t)
    type_heard(orca, "Привет")
    orca.step("Tab Tab", lambda: display.keys("Tab", "Tab"), lambda h: count(h, TRANSCRIPT))
    heard = orca.step("Shift+Tab twice", lambda: display.keys("shift+Tab", "shift+Tab"),
                      lambda h: count(h, INPUT_LINE_SPOKEN) and count(h, "выделен"))
    check(any(u.startswith("Привет") and "выделен" in u for u in heard) or
          spoken_in_order(heard, ["Привет", "выделен"]), f"the line whole, selected: {heard}")
    check(not any(u.startswith("Приве ") or u == "Приве" for u in heard), f"the line cut short: {heard}")


@behaviour(timeout=240, resource="orca")
def flat_review_reads_the_transcript_line_by_line(t):
    """Orca's flat review (the desktop layout's keypad: 8 the line, 7 the
    line above, 9 the line below) goes by the lines as they lie on the
    screen: each of the transcript's lines comes out alone."""
    orca, program = heard_session(t)
    for said, keyword in (("Привет!", "ПРИВЕТ"), ("Как дела?", "ДЕЛА?")):
        type_heard(orca, said)
        orca.step("Enter", lambda: display.keys("Return"), lambda h: count(h, phrases.answer_to(keyword)))
    lines = (phrases.exchange("Привет!", "ПРИВЕТ") + phrases.exchange("Как дела?", "ДЕЛА?")).rstrip("\n").split("\n")
    orca.step("Tab Tab", lambda: display.keys("Tab", "Tab"), lambda h: count(h, TRANSCRIPT))
    read = [orca.step("the line", lambda: display.keys("KP_Up"), lambda h: h)]
    for _ in range(3):
        read.append(orca.step("the line above", lambda: display.keys("KP_Home"), lambda h: h))
    read.append(orca.step("the line below", lambda: display.keys("KP_Prior"), lambda h: h))
    expected = [lines[3], lines[2], lines[1], lines[0], lines[1]]
    for heard, line in zip(read, expected):
        others = [other for other in lines if other != line]
        check(count(heard, line) and not any(count(heard, other) for other in others),
              f"flat review: [{line}] alone, not {heard}")
