"""The programs as the package installs them: built hardened; the console
telling its version and answering; the window program showing its window
and ending by Alt+F4 with exit code 0; a manual page for each."""
import os
import subprocess

from made import installed, run
from model import display, phrases
from model.behaviour import behaviour
from model.display import Display
from model.facts import console_version
from model.program import Program
from model.waits import check, check_equal

PROGRAMS = ("tarabon", "tarabon-console")
HARDENING = ("Position Independent Executable", "Stack protected", "Read-only relocations", "Immediate binding")


def program(t, name):
    return installed(t, f"usr/bin/{name}")


@behaviour
def both_programs_are_built_hardened(t):
    for name in PROGRAMS:
        # hardening-check's exit code counts the fortification the console
        # has no use for (its lintian override says why): its lines decide.
        report = run("hardening-check", program(t, name), check_code=False).splitlines()
        wanted = HARDENING + (("Fortify Source functions",) if name == "tarabon" else ())
        for item in wanted:
            check(any(line.startswith(f" {item}: yes") for line in report),
                  f"{name}: {[line for line in report if item in line]}")
        # Every function carries its landing pad; the marker for the whole
        # file needs start files with it, which Debian 12's C library lacks.
        check("endbr64" in run("objdump", "-d", program(t, name)), f"{name} is built without -fcf-protection")


@behaviour
def installed_console_tells_its_version(t):
    check_equal(run(program(t, "tarabon-console"), "--version").strip(), console_version(t["version"]),
                "the installed console's version")


@behaviour
def installed_console_answers(t):
    said = "Привет"
    check_equal(run(program(t, "tarabon-console"), input=f"{said}\n"), phrases.exchange(said, "ПРИВЕТ"),
                "the installed console's answer")


@behaviour
def installed_window_program_shows_its_window_and_ends_by_alt_f4(t):
    Display(t)
    app = Program(t, program(t, "tarabon"))
    display.keys("alt+F4")
    app.expect_exit(0, "of the installed program after Alt+F4")


@behaviour
def each_program_has_its_manual_page_of_this_version(t):
    # As lintian renders a page: groff's warnings come on standard error.
    env = {**os.environ, "LC_ALL": "C.UTF-8", "MANROFFSEQ": "", "MANWIDTH": "80"}
    for name in PROGRAMS:
        page = installed(t, f"usr/share/man/man1/{name}.1.gz")
        check(os.path.isfile(page), f"{name} has no manual page")
        rendered = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page], env=env,
                                  capture_output=True, text=True)
        check(rendered.returncode == 0, f"man on {name}'s manual page: exit code {rendered.returncode}")
        check_equal(rendered.stderr, "", f"groff's warnings on {name}'s manual page")
        text = run("man", "-P", "cat", "-l", page, env=env)
        check(f"NAME\n       {name} - " in text, f"{name}'s manual page does not name it:\n{text[:300]}")
        footer = text.rstrip().splitlines()[-1]
        check(f"tarabon {t['version']}" in footer, f"{name}'s manual page is not of {t['version']}: {footer!r}")
