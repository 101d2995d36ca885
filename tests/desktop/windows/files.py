"""The Windows build's files as a person downloads them: each program of
its processor's machine type, the window program's icon (MAINICON, six
sizes, Russian), each program's manifest as Windows reads it, and the ZIP
holding the two programs beside the licence and the read-me, those two as
Notepad on any Windows reads them. No Wine is needed for these. Settings:
build= (the Windows build's folder), processor= (x86_64 or i686)."""
import glob
import os
import re
import subprocess
import zipfile

from model.behaviour import behaviour
from model.waits import check, check_equal

PROGRAMS = ("ui/tarabon.exe", "console/tarabon-console.exe")
MACHINE = {"x86_64": "PE32+ executable", "i686": "PE32 executable"}
TARGET = {"x86_64": "x86_64-w64-mingw32", "i686": "i686-w64-mingw32"}
ARCHITECTURE = {"x86_64": "amd64", "i686": "x86"}


def tool(t, name):
    return f"{TARGET[t['processor']]}-{name}"


def manifest(t, program):
    """The manifest from the program's resource section."""
    section = t.path("rsrc.bin")
    subprocess.run([tool(t, "objcopy"), f"--dump-section=.rsrc={section}", os.path.join(t["build"], program),
                    t.path("rsrc.exe")], capture_output=True, check=True)
    data = open(section, "rb").read()
    begin, end = data.find(b"<?xml"), data.find(b"</assembly>")
    check(begin >= 0 and end > begin, f"{program} carries no manifest")
    return data[begin:end + len(b"</assembly>")].decode()


@behaviour
def each_program_is_of_its_processors_machine_type(t):
    for program in PROGRAMS:
        kind = subprocess.run(["file", "-b", os.path.join(t["build"], program)], capture_output=True,
                              text=True).stdout
        check(kind.startswith(MACHINE[t["processor"]]), f"{program} is not a {MACHINE[t['processor']]}: {kind}")


@behaviour
def the_window_program_carries_its_icon_in_six_sizes_in_russian(t):
    resources = subprocess.run([tool(t, "windres"), "-i", os.path.join(t["build"], "ui/tarabon.exe"), "-O", "rc"],
                               capture_output=True, text=True).stdout
    russian = resources.split("LANGUAGE 25, 1\n", 1)[1].split("LANGUAGE", 1)[0] if "LANGUAGE 25, 1\n" in resources \
        else ""
    check('"MAINICON" 14 /* RT_GROUP_ICON */' in russian, "tarabon.exe has no Russian MAINICON")
    check_equal(russian.count("RT_ICON */"), 6, "the sizes MAINICON holds")


@behaviour
def each_manifest_asks_for_no_elevation_names_windows_10_and_its_architecture(t):
    """And not for the common controls 6: the controls are user32's own."""
    for program in PROGRAMS:
        text = manifest(t, program)
        for declared in ('level="asInvoker"', "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                         f'processorArchitecture="{ARCHITECTURE[t["processor"]]}"'):
            check(declared in text, f"{program}'s manifest lacks {declared}")
        check("Microsoft.Windows.Common-Controls" not in text, f"{program} asks for the common controls 6")


@behaviour
def the_window_program_alone_declares_per_monitor_dpi_awareness(t):
    check(re.search(r"<dpiAwareness[^>]*>PerMonitorV2", manifest(t, "ui/tarabon.exe")),
          "tarabon.exe's manifest lacks <dpiAwareness>PerMonitorV2")
    check("dpiAware" not in manifest(t, "console/tarabon-console.exe"),
          "the console program declares DPI awareness")


def the_zip(t):
    found = glob.glob(os.path.join(t["build"], f"tarabon-*-windows-{t['processor']}.zip"))
    check(found, f"no ZIP in {t['build']}: the test command's Windows stage makes it (cpack --preset windows)")
    return zipfile.ZipFile(found[0])


@behaviour
def the_zip_holds_the_two_programs_the_licence_and_the_read_me(t):
    names = sorted(n.split("/", 1)[1] for n in the_zip(t).namelist())
    check_equal(names, ["LICENSE.txt", "README.txt", "tarabon-console.exe", "tarabon.exe"], "the ZIP's files")


@behaviour
def the_licence_and_the_read_me_are_as_notepad_reads_them(t):
    """Before Windows 10 1809 Notepad takes neither LF alone nor UTF-8
    without a BOM: a BOM, every line ended by CR LF; in the ZIP as the
    build made them."""
    packed = the_zip(t)
    for name in ("LICENSE.txt", "README.txt"):
        with open(os.path.join(t["build"], "windows-text", name), "rb") as text:
            made = text.read()
        check(made.startswith(b"\xef\xbb\xbf"), f"{name} has no BOM")
        check(made.endswith(b"\r\n"), f"{name}'s last line has no CR LF")
        lines = made.split(b"\r\n")[:-1]
        check(all(b"\n" not in line for line in lines), f"{name} has a line without CR LF")
        check(len(lines) > 10, f"{name} is too short: {len(lines)} lines")
        inside = next(n for n in packed.namelist() if n.endswith("/" + name))
        check(packed.read(inside) == made, f"the ZIP's {name} is not the build's")
