"""The real program under valgrind's memcheck, driven under Xvfb: start, a
few hundred says (the setting says=, 300), both dialogs, then "Выход". No
block of the program's own is definitely or indirectly lost, and the exit
code is 0. valgrind and the sanitizers do not mix: the plain build only."""
import re

from model import display
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT, HELP
from model.program import Program
from model.waits import check_equal

# Under valgrind on a busy machine everything takes a while longer.
SLOW = 120


@behaviour(timeout=900, labels=("slow",))
def memcheck_finds_no_leak(t):
    Display(t)
    says = int(t.get("says", 300))
    report = t.path("memcheck.txt")
    t.show_on_failure("memcheck.txt")
    app = Program(t, "valgrind", "--tool=memcheck", "--leak-check=full", "--show-leak-kinds=definite,indirect",
                  "--errors-for-leak-kinds=definite,indirect", "--error-exitcode=99", "--num-callers=30",
                  f"--suppressions={t['suppressions']}", f"--log-file={report}", t["tarabon"], seconds=SLOW)
    for i in range(1, says + 1):
        display.type_text(f"ну {i}", delay=10)
        display.keys("Return")
    # Every say landed: the transcript holds two lines for each.
    app.expect_transcript(lambda text: text.count("\n") == 2 * says, f"{2 * says} transcript lines under valgrind",
                          seconds=SLOW)
    for dialog, closing in ((HELP, "alt+F4"), (ABOUT, "Return")):
        window = app.open(dialog, SLOW)
        display.wait_active(window, SLOW)
        display.keys(closing)
        display.wait_gone(dialog.caption, SLOW)
        display.wait_active(app.main, SLOW)
    app.choose("Выход")
    code = app.exit_code(SLOW)
    text = open(report, encoding="utf-8", errors="replace").read()
    print("\n".join(re.findall(r".*(?:definitely lost|indirectly lost|ERROR SUMMARY).*", text)))
    check_equal(code, 0, "the exit code under valgrind (99: memcheck found an error, the report's end below)")
