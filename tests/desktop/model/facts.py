"""The program as a person meets it, each fact written once for every test
that drives it from outside: the windows' captions, the controls' names (as
a screen reader reads them), the menus and the keys that reach each item.
The answers are not here: they come from the program's own phrase base
(phrases.py)."""
from dataclasses import dataclass


@dataclass(frozen=True)
class Window:
    caption: str
    role: str  # on the accessibility bus


MAIN = Window("Тарабон. Программа-собеседник", "frame")
HELP = Window("Как работает Тарабон?", "dialog")
ABOUT = Window("   О программе", "dialog")
WINDOWS = (MAIN, HELP, ABOUT)

# The client areas as designed, at 96 pixels per inch.
MAIN_CLIENT_WIDTH = 514
ABOUT_CLIENT = (161, 156)
# Where the main window's outer corner is put, and how far from it the
# dialogs open.
MAIN_CORNER = (250, 175)
DIALOG_OFFSET = 20

# The controls, by their accessible names.
INPUT_LINE = "Ваша реплика"
SAY_BUTTON = "Сказать"
TRANSCRIPT = "Диалог"
HELP_TEXT = "Справка"
CLOSE_BUTTON = "Закрыть"
ABOUT_LABELS = ("Тарабон", "Программа-собеседник", "Разработчики, 2026", "tarabon@example.org",
                "https://example.org/")
HELP_FIRST_LINE = "Программа Тарабон - пример простейшей необучаемой программы-собеседника."
HELP_LAST_WORDS = "https://example.org/tarabon/sobesedniki/"
HELP_LINE_BREAKS = 13

# The menu bar: each menu's key (Alt with its letter, on the Russian
# layout), and each item's menu and letter.
MENUS = {"Диалог": "alt+Cyrillic_de", "Справка": "alt+Cyrillic_es"}
ITEMS = {
    "Новый диалог": ("Диалог", "Cyrillic_en"),
    "Выход": ("Диалог", "Cyrillic_ve"),
    "Справка...": ("Справка", "Cyrillic_es"),
    "О программе...": ("Справка", "Cyrillic_o"),
}
FIRST_ITEM = {"Диалог": "Новый диалог", "Справка": "Справка..."}


def item_keys(item):
    """The keys a person presses for a menu item: Alt with the menu's
    letter, then the item's."""
    menu, letter = ITEMS[item]
    return (MENUS[menu], letter)


# The item that opens each dialog.
OPENS = {HELP: "Справка...", ABOUT: "О программе..."}

# tarabon-console's greeting at a terminal, and its last line on each
# platform (the platform's end of input).
CONSOLE_GREETING = "Тарабон слушает."
CONSOLE_INSTRUCTION = {
    "linux": "Пишите по строке и нажимайте Enter; Ctrl+D заканчивает разговор.",
    "windows": "Пишите по строке и нажимайте Enter; Ctrl+Z и Enter заканчивают разговор.",
}


# What tarabon-console --version prints.
def console_version(version):
    return f"tarabon-console {version}"
