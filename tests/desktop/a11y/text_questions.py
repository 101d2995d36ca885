"""What a screen reader asks of the text controls over the accessibility
bus, asked directly, no screen reader needed: every text question of every
text control, and the main window's controls' states while a dialog is
open. The real program under Xvfb and openbox, read with the bus's own
client library."""
import os

from model import bus, display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import HELP, HELP_TEXT, INPUT_LINE, MAIN, SAY_BUTTON, TRANSCRIPT
from model.waits import Failure, check, check_equal

# What Qt's bridge tells apart: word, sentence and line, each by its start
# and its end (Qt answers both alike); and the character.
BOUNDARIES = ("CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START", "LINE_END")
SIDES = ("before", "at", "after")
# A question unanswered this long is a hang, not a slow machine.
ANSWER_MS = 5000


def on_the_bus(t):
    os.environ["LC_ALL"] = "ru_RU.UTF-8"
    Display(t)
    bus.start(t)
    program = bus.Accessible(t, t["tarabon"])
    return program, program.wait_window(MAIN)


def ask(text, side, offset, boundary):
    Atspi, GLib = bus.atspi()
    kind = getattr(Atspi.TextBoundaryType, boundary)
    ask_it = {"before": text.get_text_before_offset, "at": text.get_text_at_offset,
              "after": text.get_text_after_offset}[side]
    Atspi.set_timeout(ANSWER_MS, ANSWER_MS)
    try:
        answer = ask_it(offset, kind)
    except GLib.GError as error:
        raise Failure(f"the text {side} offset {offset} by {boundary}: no answer ({error.message})") from None
    finally:
        Atspi.set_timeout(25000, -1)
    return answer.content, answer.start_offset, answer.end_offset


def ask_everything(name, node, held):
    """Each boundary at offset 0, inside and at the end, before, at and
    after; each answer checked against the text held (counted in
    characters, as the bus counts them). Prints the answers."""
    text = node.get_text_iface()
    count = len(held)
    check_equal(text.get_character_count(), count, f"«{name}»'s character count")
    check_equal(text.get_text(0, count), held, f"«{name}»'s text")
    print(f"== «{name}», {count} characters: {held[:60]!r}{'...' if count > 60 else ''}")
    for boundary in BOUNDARIES:
        row = []
        for offset in sorted({0, count // 2, count}):
            for side in SIDES:
                content, start, end = ask(text, side, offset, boundary)
                where = f"«{name}», {side} offset {offset} by {boundary}"
                check(0 <= start <= end <= count, f"{where}: the range {start}..{end}")
                check_equal(content, held[start:end], f"{where}: the text of {start}..{end}")
                if side == "at":
                    check(start <= offset and (offset < end or end == count), f"{where}: {start}..{end} holds it")
                row.append(f"{side}{offset}={start}..{end}")
        print(f"   {boundary:15} " + " ".join(row))


@behaviour(timeout=240)
def every_text_question_is_answered(t):
    """Each text control, empty and not, every boundary at its start,
    inside and at its end: an answer within the bound that matches the
    text; and afterwards a say is still answered."""
    program, main = on_the_bus(t)
    line = program.control(main, "text", INPUT_LINE)
    transcript = program.control(main, "text", TRANSCRIPT)
    ask_everything(INPUT_LINE, line, "")
    ask_everything(TRANSCRIPT, transcript, "")
    typed = "Привет мир"
    display.type_text(typed)
    bus.wait_for("the typed line on the bus", lambda: bus.text_of(line) == typed)
    # Where Ctrl+Right leaves the caret, and its neighbours.
    ask_everything(INPUT_LINE, line, typed)
    display.keys("Return")
    expected = phrases.exchange(typed, "ПРИВЕТ")
    bus.wait_for("the answer in the transcript", lambda: bus.text_of(transcript) == expected)
    # A letter beyond the BMP, put in through the bus: typing it is the
    # keyboard layout's business, not the program's.
    beyond = "Как дела? 🙂"
    line.get_editable_text_iface().set_text_contents(beyond)
    bus.wait_for("a line beyond the BMP on the bus", lambda: bus.text_of(line) == beyond)
    ask_everything(INPUT_LINE, line, beyond)
    display.keys("Return")
    bus.wait_for("the second say in the transcript", lambda: bus.text_of(transcript).count("\n") == 4)
    ask_everything(TRANSCRIPT, transcript, bus.text_of(transcript))
    program.program.open(HELP)
    help_text = program.control(program.wait_window(HELP), "text", HELP_TEXT)
    ask_everything(HELP_TEXT, help_text, bus.text_of(help_text))
    display.keys("alt+F4")
    program.wait_closed(HELP)
    # The conversation goes on.
    display.type_text("Спасибо")
    display.keys("Return")
    bus.wait_for("a say after all the questions",
                 lambda: bus.text_of(transcript).endswith(phrases.exchange("Спасибо", "СПАСИБО")))


@behaviour(timeout=180)
def under_a_dialog_the_main_windows_controls_cannot_be_used(t):
    """While Help is open the main window refuses input: its controls say
    they are neither enabled nor sensitive, and say they are again once
    Help has closed."""
    program, main = on_the_bus(t)
    controls = [program.control(main, "text", INPUT_LINE), program.control(main, "push button", SAY_BUTTON),
                program.control(main, "text", TRANSCRIPT)]

    def usable():
        return [{"enabled", "sensitive"} <= bus.states(c) for c in controls]

    check_equal(usable(), [True] * 3, "the controls before Help")
    program.program.open(HELP)
    program.wait_window(HELP)
    bus.wait_for("the controls unusable under Help", lambda: usable() == [False] * 3)
    print(f"   under Help: {[sorted(bus.states(c) & {'enabled', 'sensitive', 'focusable'}) for c in controls]}")
    display.keys("alt+F4")
    program.wait_closed(HELP)
    bus.wait_for("the controls usable again after Help", lambda: usable() == [True] * 3)
