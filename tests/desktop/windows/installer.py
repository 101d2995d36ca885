"""The installer under Wine, as a person meets it: installed silently for
the person alone, the programs, the licence and the read-me where it puts
them, the Start menu shortcut "Тарабон" to tarabon.exe with the program's
icon, the entry in the list of installed programs with its version and
icon; the installed tarabon.exe started from the shortcut answers, and so
does tarabon-console.exe; a rebuild of the same version and a later version
each replace what is there, an earlier one is refused; removed silently,
nothing is left. Each behaviour starts from a prefix without it and
removes it again. Settings: build=, prefix=, version=, processor=."""
import os
import re
import subprocess
import uuid

from model import display, phrases, wine
from model.behaviour import behaviour
from model.display import Display
from model.facts import ABOUT_LABELS
from model.program import Program
from model.waits import check, check_equal

LATER_VERSION = "99.0.0"
NAME = "Тарабон"


def files(t):
    build, processor, version = t["build"], t["processor"], t["version"]
    return {"msi": os.path.join(build, f"tarabon-{version}-windows-{processor}.msi"),
            "rebuild": os.path.join(build, "tests/windows/rebuild.msi"),
            "later": os.path.join(build, "tests/windows/later.msi"),
            "icon": os.path.join(build, "ui/tarabon.ico")}


def places(t):
    home = wine.home(t["prefix"])
    programs = os.path.join(home, "AppData/Local/Programs")
    return {"home": home, "programs": programs, "installed": os.path.join(programs, "Tarabon"),
            "shortcut": os.path.join(home, "AppData/Roaming/Microsoft/Windows/Start Menu/Programs", f"{NAME}.lnk")}


def wine_output(*arguments):
    return subprocess.run(["wine", *arguments], capture_output=True).stdout


def msiexec(*arguments):
    return subprocess.run(["wine", "msiexec", *arguments, "/qn"], capture_output=True).returncode


def product_code():
    return next((code for code, name in wine.installed_products() if name == NAME), None)


def listed_values():
    """The values of the product's entry in the list, from the 64-bit or
    the 32-bit view, whichever holds it (reg writes in the console's code
    page). One query for all: each Wine start costs a second or more."""
    code = product_code()
    for view in ("64", "32"):
        text = wine_output("reg", "query", rf"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\{code}",
                           f"/reg:{view}").decode("cp866", "replace").replace("\r", "")
        values = dict(found.groups() for line in text.splitlines()
                      if (found := re.match(r"\s*(\S+)\s+REG_\w+\s+(.*?)\s*$", line)))
        if values:
            return values
    return {}


def listed_value(name):
    return listed_values().get(name)


def packed_code(code):
    """The installer keeps a product's registration under its code packed:
    each group of the GUID reversed, the last two groups by pairs."""
    groups = str(uuid.UUID(code)).split("-")
    tail = groups[3] + groups[4]
    return groups[0][::-1] + groups[1][::-1] + groups[2][::-1] + "".join(tail[i + 1] + tail[i]
                                                                          for i in range(0, len(tail), 2))


def same_file(a, b):
    return os.path.isfile(a) and open(a, "rb").read() == open(b, "rb").read()


def installed(t, which="msi"):
    """A Wine session on a display (a session started without one would
    serve the window program without one too), the installer run; it is
    removed again at the end whatever happened."""
    wine.session(t)
    Display(t)
    removed_before(t)
    check_equal(msiexec("/i", files(t)[which]), 0, f"msiexec /i {which}: the exit code")
    t.on_end(lambda: wine.remove_installed(NAME))


def removed_before(t):
    """Nothing of Тарабон installed in the shared prefix when a behaviour
    starts: the setup program's test, or a failed run, may have left it."""
    wine.remove_installed(NAME)
    check(product_code() is None, "a Тарабон installed before the test could not be removed")


def shortcut_strings(path):
    """The shortcut's strings: its target in the system's code page, its
    icon in UTF-16."""
    data = open(path, "rb").read()
    found = [s.decode() for s in re.findall(rb"[ -~]{4,}", data)]
    for start in (0, 1):
        found += re.findall(r"[ -~\u0400-\u04ff]{4,}", data[start:].decode("utf-16-le", "replace"))
    return found


@behaviour(timeout=600)
def installed_for_the_person_alone_with_its_shortcut_and_its_entry(t):
    installed(t)
    where, given = places(t), files(t)
    check_equal(sorted(os.listdir(where["installed"])),
                ["LICENSE.txt", "README.txt", "tarabon-console.exe", "tarabon.exe"], "the installed files")
    check(os.path.isfile(where["shortcut"]), f"no Start menu shortcut \"{NAME}\"")
    strings = shortcut_strings(where["shortcut"])
    check(any(re.fullmatch(r"C:\\users\\.*\\AppData\\Local\\Programs\\Tarabon\\tarabon\.exe", s) for s in strings),
          f"the shortcut does not lead to the installed tarabon.exe: {strings}")
    icon = next((found.group(0) for s in strings if (found := re.search(r"C:\\.*\.ico$", s))), "")
    check(same_file(wine.unix_path(icon), given["icon"]), f"the shortcut's icon is not the program's: {icon}")
    for name in ("LICENSE.txt", "README.txt"):  # as the build made them for Notepad
        check(same_file(os.path.join(where["installed"], name), os.path.join(t["build"], "windows-text", name)),
              f"the installed {name} is not the build's")
    check_equal([name for _, name in wine.installed_products()], [NAME], "the list of installed programs")
    # The version; the publisher in the program's language, the About
    # window's address and e-mail, a comment, and where it is installed.
    listed = listed_values()
    for value, expected in (("DisplayVersion", t["version"]), ("Publisher", "Разработчики Тарабона"),
                            ("URLInfoAbout", ABOUT_LABELS[4]), ("HelpLink", ABOUT_LABELS[4]),
                            ("Contact", ABOUT_LABELS[3]),
                            ("Comments", "Программа-собеседник: отвечает на реплики по-русски.")):
        check_equal(listed.get(value), expected, f"the listed {value}")
    location = listed.get("InstallLocation") or ""
    check_equal(os.path.realpath(wine.unix_path(location)) if location else None,
                os.path.realpath(where["installed"]), "the listed install location")
    text = wine_output("reg", "query", rf"HKCU\Software\Microsoft\Installer\Products\{packed_code(product_code())}",
                       "/v", "ProductIcon").decode(errors="replace").replace("\r", "")
    icon = next((line.split(None, 2)[2] for line in text.splitlines() if line.split()[:1] == ["ProductIcon"]), "")
    check(icon, "the listed program has no icon")
    check(same_file(wine.unix_path(icon), given["icon"]), f"the listed icon is not the program's: {icon}")


@behaviour(timeout=600)
def the_installed_programs_answer(t):
    """The window program started by its shortcut, as from the Start menu,
    then the console."""
    installed(t)
    where = places(t)
    shortcut = wine.windows_path(where["shortcut"])
    app = Program(t, "start", "/wait", shortcut, launcher=("wine",))
    app.say("Привет!")
    app.expect_transcript(phrases.exchange("Привет!", "ПРИВЕТ"), "the installed program's answer")
    display.keys("alt+F4")
    app.expect_exit(0, "of the installed program")
    answer = subprocess.run(["wine", os.path.join(where["installed"], "tarabon-console.exe"), "--seed", "1"],
                            input="Как дела?\n".encode(), capture_output=True).stdout.decode().replace("\r", "")
    check_equal(answer, phrases.exchange("Как дела?", "ДЕЛА?"), "the installed console's answer")


@behaviour(timeout=600)
def a_rebuild_and_a_later_version_replace_what_is_there_an_earlier_one_is_refused(t):
    installed(t)
    given = files(t)
    first = product_code()
    check_equal(msiexec("/i", given["rebuild"]), 0, "installing a rebuild of the same version: the exit code")
    check_equal([name for _, name in wine.installed_products()].count(NAME), 1, "programs listed after a rebuild")
    check(product_code() != first, "the rebuild did not replace the first installation")
    check_equal(msiexec("/i", given["later"]), 0, "installing a later version: the exit code")
    check_equal([name for _, name in wine.installed_products()].count(NAME), 1, "programs listed after an upgrade")
    check_equal(listed_value("DisplayVersion"), LATER_VERSION, "the version listed after an upgrade")
    check(msiexec("/i", given["msi"]) != 0, "an earlier version installed over a later one")
    check_equal(listed_value("DisplayVersion"), LATER_VERSION, "the version listed after a refused downgrade")


@behaviour(timeout=600)
def removed_it_leaves_nothing_behind(t):
    installed(t)
    where = places(t)
    check_equal(msiexec("/x", files(t)["msi"]), 0, "msiexec /x: the exit code")
    for name in ("installed", "programs", "shortcut"):
        check(not os.path.exists(where[name]), f"{where[name]} is left")
    check_equal(wine.installed_products(), [], "what is still listed")
    check(subprocess.run(["wine", "reg", "query", r"HKCU\Software\Tarabon"], capture_output=True).returncode != 0,
          r"the registry key HKCU\Software\Tarabon is left")
    copies = os.path.join(where["home"], "AppData/Roaming/Microsoft/Installer")
    check(not os.path.isdir(copies) or not os.listdir(copies), "the installer's copy of the icon is left")
