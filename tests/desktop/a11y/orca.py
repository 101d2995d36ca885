"""What a blind person hears: the real program with the real Orca, under
Xvfb and openbox, in Russian. Orca's speech goes to its log alone; each
step is done with the keyboard as a person would (xdotool), and what Orca
logged since the step before is checked. Answers drawn at random are read
from the transcript through the bus."""
import os

from model import bus, display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, ABOUT_LABELS, CLOSE_BUTTON, FIRST_ITEM, HELP, HELP_FIRST_LINE, HELP_LAST_WORDS
from model.facts import HELP_TEXT, INPUT_LINE, ITEMS, MAIN, MENUS
from model.speech import Orca, count, echoed_in_order, echoes, spoken_in_order
from model.waits import Failure

# How Orca names what has the focus: the input line, a text field.
INPUT_LINE_SPOKEN = f"{INPUT_LINE} текст."
HELP_TEXT_SPOKEN = f"{HELP_TEXT} текст"


class Session:
    """Orca, then the program; the steps of a conversation, each checked,
    every failure gathered (the session goes on, so one failure does not
    hide the next)."""

    def __init__(self, t):
        os.environ["LC_ALL"] = "ru_RU.UTF-8"
        Display(t)
        bus.start(t)
        # For a sanitizer build: what libdbus leaves behind is not the program's.
        os.environ["LSAN_OPTIONS"] = ":".join(filter(None, [f"suppressions={t['lsan_suppressions']}",
                                                            os.environ.get("LSAN_OPTIONS")]))
        self.orca = Orca(t)
        self.program = bus.Accessible(t, t["tarabon"])
        self.failures = []
        self.steps = []
        self.said = []
        self.step("start-up", lambda: None, lambda h: spoken_in_order(h, [MAIN.caption, INPUT_LINE_SPOKEN]),
                  "the main window, then the input line", ready=lambda h: count(h, INPUT_LINE_SPOKEN) > 0)

    def fail(self, message):
        print(f"   FAIL: {message}")
        self.failures.append(message)

    def step(self, name, action, expect=None, problem="", ready=None):
        """Does one step, waits until Orca has said what the step expects (or
        a while), and checks all that was said."""
        self.orca.collect()
        self.orca.heard = []
        action()
        try:
            self.orca.wait_for(f"{name}: what Orca says", lambda: ready(self.orca.heard) if ready else True)
        except Failure as failure:
            self.fail(str(failure))
        self.orca.settle()
        heard = list(self.orca.heard)
        self.steps.append((name, heard))
        print(f"== {name}")
        for utterance in heard:
            print(f"   {utterance!r}")
        if expect and not expect(heard):
            self.fail(f"{name}: {problem}")
        return heard

    def say(self, line, keyword=None):
        """Types the line and presses Enter: each key echoed, the answer
        (that keyword's row's, when named) spoken once."""
        self.step(f"typing «{line}»", lambda: display.type_text(line, delay=60),
                  lambda h: echoed_in_order(h, echoes(line)), f"every key echoed: {echoes(line)}",
                  ready=lambda h: len(h) >= len(echoes(line)))
        before = self.program.transcript()

        def answered():
            text = self.program.transcript()
            return text != before and text.endswith("\n")

        heard = self.step(f"Enter after «{line}»", lambda: display.keys("Return", delay=60),
                          ready=lambda h: answered())
        lines = self.program.transcript().split("\n")
        answer = lines[-2] if len(lines) >= 2 else ""
        if keyword is not None and answer != phrases.answer_to(keyword):
            self.fail(f"the transcript's answer is [{answer}], not [{phrases.answer_to(keyword)}]")
        spoken = count(heard, answer)
        if spoken != 1:
            self.fail(f"Enter after «{line}»: the answer [{answer}] spoken {spoken} times, not once")
        self.said.append(answer)

    def choose(self, item):
        """Alt with the menu's letter, then the item's letter once the menu
        is open: Orca names the item that has the focus. With Orca running,
        Qt 6.4 now and then lets Alt with a letter pass without entering
        the menu bar (always as the first key after the start): a person
        presses it again, and so does this, twice at most."""
        menu, letter = ITEMS[item]
        for attempt in range(3):
            display.keys(MENUS[menu], delay=60)
            try:
                self.orca.wait_for(f"the menu with «{FIRST_ITEM[menu]}»",
                                   lambda: count(self.orca.heard, FIRST_ITEM[menu]) > 0, 5)
                break
            except Failure:
                if attempt == 2:
                    raise
                print(f"   (the menu «{menu}» did not open: Alt pressed again)")
        display.keys(letter, delay=60)

    def back_in_the_main_window(self, name, action):
        self.step(name, action, lambda h: spoken_in_order(h, [MAIN.caption, INPUT_LINE_SPOKEN]),
                  "the main window, then the input line", ready=lambda h: count(h, INPUT_LINE_SPOKEN) > 0)

    def end(self):
        """"Выход", exit code 0; and every failure gathered, reported."""
        self.orca.heard = []
        self.choose("Выход")
        try:
            code = self.program.exit_code(15)
            if code != 0:
                self.fail(f"exit code after Выход: {code}")
        except Failure as failure:
            self.fail(str(failure))
        if self.failures:
            raise Failure(f"{len(self.failures)} failed checks: " + "; ".join(self.failures))


# One Orca session at a time, as a person has one screen reader: several
# at once on a busy machine answer Qt's forwarded keys late, and Qt's
# bridge then leaves its copy of the key behind (LeakSanitizer's report,
# in the sanitizer run).
@behaviour(timeout=300, labels=("person",), resource="orca")
def each_say_is_echoed_key_by_key_and_its_answer_spoken_once(t):
    session = Session(t)
    session.say("Привет!", "ПРИВЕТ")
    session.say("Как дела?", "ДЕЛА?")
    session.say("")
    session.say("Спасибо", "СПАСИБО")
    # Every answer once in the whole session, not again in a later step.
    everything = [u for _, heard in session.steps for u in heard]
    for answer in set(session.said):
        spoken = count(everything, answer)
        if spoken != session.said.count(answer):
            session.fail(f"over the session, [{answer}] spoken {spoken} times, said {session.said.count(answer)}")
    session.end()


@behaviour(timeout=300, labels=("person",), resource="orca")
def help_and_about_are_spoken_whole_and_the_main_window_again_after_them(t):
    session = Session(t)
    # A say first: Alt as the first key after the start enters no menu bar.
    session.say("Привет!", "ПРИВЕТ")
    session.step("Help opens", lambda: session.choose("Справка..."),
                 lambda h: spoken_in_order(h, [HELP.caption, HELP_FIRST_LINE, HELP_LAST_WORDS, HELP_TEXT_SPOKEN]),
                 "the caption, the whole text from its first line, then the text field",
                 ready=lambda h: count(h, HELP_TEXT_SPOKEN) > 0)
    session.back_in_the_main_window("Help closes", lambda: display.keys("alt+F4"))
    session.step("About opens", lambda: session.choose("О программе..."),
                 lambda h: spoken_in_order(h, [ABOUT.caption.strip() + " диалог", *ABOUT_LABELS,
                                               f"{CLOSE_BUTTON} нажимаемая кнопка"]),
                 "the caption, the labels, then the button", ready=lambda h: count(h, CLOSE_BUTTON) > 0)
    session.back_in_the_main_window("About closes", lambda: display.keys("Return"))
    session.end()


@behaviour(timeout=300, labels=("person",), resource="orca")
def a_new_dialog_speaks_the_input_line_and_no_answer_again(t):
    session = Session(t)
    session.say("Кто ты такой", "КТО ТЫ ")
    session.step("Новый диалог", lambda: session.choose("Новый диалог"),
                 lambda h: count(h, INPUT_LINE_SPOKEN) > 0 and not any(a in u for a in session.said for u in h),
                 "the input line, and no answer again", ready=lambda h: count(h, INPUT_LINE_SPOKEN) > 0)
    if session.program.transcript() != "":
        session.fail(f"the transcript after «Новый диалог»: {session.program.transcript()!r}")
    session.say("Спасибо", "СПАСИБО")
    session.end()
