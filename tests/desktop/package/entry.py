"""The desktop entry as the package installs it, as launchers read it: valid
by desktop-file-validate, starting with a notification and the theme's
icon, found by its keywords in English and in Russian."""
from made import installed, run
from model.behaviour import behaviour
from model.waits import check, check_equal

ENTRY = "usr/share/applications/org.example.tarabon.desktop"
KEYWORDS = "chat;talk;conversation;Russian;chatbot;"
KEYWORDS_RU = "собеседник;разговор;беседа;чат;болтовня;" + KEYWORDS


def value(t, key):
    """The key's value (each line that sets it, as a launcher reading the
    file would meet them)."""
    with open(installed(t, ENTRY), encoding="utf-8") as entry:
        return "\n".join(line.rstrip("\n")[len(key) + 1:] for line in entry if line.startswith(f"{key}="))


@behaviour
def passes_desktop_file_validate(t):
    run("desktop-file-validate", installed(t, ENTRY))


@behaviour
def starts_with_a_notification_and_the_themes_icon(t):
    check_equal(value(t, "StartupNotify"), "true", "StartupNotify")
    check_equal(value(t, "Icon"), "org.example.tarabon", "the entry's icon")


@behaviour
def russian_keywords_hold_every_english_one(t):
    english, russian = value(t, "Keywords"), value(t, "Keywords[ru]")
    check_equal(english, KEYWORDS, "Keywords")
    check_equal(russian, KEYWORDS_RU, "Keywords[ru]")
    # Under a Russian locale the Russian list replaces the English one: a
    # launcher finds the program by every English word there too.
    missing = [word for word in english.split(";") if word and word not in russian.split(";")]
    check(not missing, f"Keywords[ru] lacks {missing}")
