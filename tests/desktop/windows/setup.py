"""The setup program as a person meets it, double-clicked in a brand-new
prefix while Тарабон runs: its pages in Russian (what is installed where;
the request to close the running Тарабон, with the choice to try again;
the progress page at its end with what was put where; the end, with the
choice to start Тарабон), read back from the windows themselves; the
installed files and the entry in the list of installed programs; the
installed program started from the last page. With the setting shots=
FOLDER (or TARABON_SHOTS=FOLDER), each page's screenshot for the docs."""
import os

from model import display, wine
from model.behaviour import behaviour
from model.display import Display
from model.facts import MAIN
from model.program import Program
from model.waits import Failure, check, check_equal, wait_until

CAPTION = "Установка Тарабона {version}"
WELCOME = ("в папку", r"\AppData\Local\Programs\Tarabon",
           "tarabon.exe (окно программы), tarabon-console.exe (тот же собеседник в командной строке), "
           "README.txt и LICENSE.txt. В меню «Пуск» появится ярлык «Тарабон».",
           "Если Тарабон запущен, закройте его перед установкой.")
RUNNING = ("Тарабон сейчас запущен.", "Закройте его и нажмите «Повтор».")
DONE = ("Установка завершена", "Установка успешно завершена.")
FINISH = ("Тарабон установлен", "Запустить Тарабон")
INSTALLED = ("LICENSE.txt", "README.txt", "tarabon-console.exe", "tarabon.exe")


def texts(t, caption):
    """Every text the windows of that caption show, or None."""
    found = wine.probe(t, "texts", caption)
    return "\n".join(found) if found else None


def shows(t, caption, *parts):
    """Waits until the windows of that caption show every part; their texts."""
    seen = [None]

    def all_there():
        seen[0] = texts(t, caption)
        return seen[0] if seen[0] and all(part in seen[0] for part in parts) else None
    try:
        return wait_until(all_there, 60, f"«{caption}» showing {parts!r}")
    except Failure as failure:
        raise Failure(f"{failure}; it shows {seen[0]!r}") from None


def shot(t, window, name):
    folder = t.get("shots") or os.environ.get("TARABON_SHOTS")
    if not folder:
        return
    x, y = display.frame_corner(window)
    width, height = display.client_size(window)
    left, right, top, bottom = display.frame_extents(window) or (0, 0, 0, 0)
    t.display.screenshot(os.path.join(folder, f"windows-setup-{name}.png"),
                         f"{width + left + right}x{height + top + bottom}+{x}+{y}")


@behaviour(only="wine", timeout=300)
def a_person_installs_with_the_setup_program_while_tarabon_runs(t):
    setup = t["setup"]
    check(os.path.isfile(setup), f"no {setup}: build the setup target first")
    caption = CAPTION.format(version=t["version"])
    wine.session(t)
    Display(t)
    running = Program(t, t["tarabon"], launcher=wine.launcher(t))
    setup = t.start(["wine", setup], log="setup.log", show_log=True)
    t.on_end(lambda: wine.remove_installed("Тарабон"))

    window = display.wait_window(caption, 60)
    display.wait_active(window, 30)
    shown = shows(t, caption, *WELCOME)
    check("Установить" in shown, f"the welcome page's button: {shown!r}")
    shot(t, window, "welcome")

    # "Установить": Тарабон runs, so the person is asked to close it.
    display.keys("Return")
    shows(t, caption, *RUNNING)
    boxes = display.find_windows(caption)
    check(len(boxes) == 2, f"the request to close Тарабон is not a window of its own: {boxes}")
    box = next(w for w in boxes if w != window)
    display.wait_active(box, 30)
    shot(t, box, "running")
    # The person closes Тарабон and tries again.
    display.run("xdotool", "windowactivate", str(running.main), check_code=False)
    display.wait_active(running.main, 30)
    display.keys("alt+F4")
    running.expect_exit(0, "of the running Тарабон")
    display.run("xdotool", "windowactivate", str(box), check_code=False)
    display.wait_active(box, 30)
    display.keys("Return")  # "Повтор", the box's first button

    # The progress page at its end: what was installed where.
    shows(t, caption, *DONE)
    installed = os.path.join(wine.home(os.environ["WINEPREFIX"]), "AppData", "Local", "Programs", "Tarabon")
    check_equal(sorted(os.listdir(installed)), list(INSTALLED), "the installed files")
    check_equal([name for _, name in wine.installed_products()].count("Тарабон"), 1,
                "Тарабон in the list of installed programs")
    shot(t, window, "progress")

    # "Далее": the end, with the choice to start Тарабон (checked).
    display.keys("Return")
    shows(t, caption, *FINISH)
    shot(t, window, "finish")
    display.keys("Return")  # "Готово"
    check_equal(setup.wait(30), 0, "the setup program's exit code")
    # The installed program, started by the setup program.
    main = display.wait_window(MAIN.caption, 60)
    started = [p for p in os.listdir("/proc") if p.isdigit() and _runs(p, r"\Programs\Tarabon\tarabon.exe")]
    check(started, "the program started is not the installed tarabon.exe")
    display.wait_active(main, 30)
    display.keys("alt+F4")
    wait_until(lambda: not display.find_windows(MAIN.caption), 20, "the installed program ended")


def _runs(pid, tail):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as line:
            return line.read().replace(b"\0", b" ").decode("utf-8", "replace").strip().endswith(tail)
    except OSError:
        return False
