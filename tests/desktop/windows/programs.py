"""The Windows programs as Windows tells of them (Properties, Details; Task
Manager; Explorer's icons): the version resource of each, in Russian and in
English, from the project's version; the program's icon in both files."""
import os

from model import wine
from model.behaviour import behaviour
from model.facts import MAIN
from model.waits import check, check_equal

# Each program's description, as its window's title and its manifest spell it.
DESCRIPTIONS = {
    "ui/tarabon.exe": (MAIN.caption, "Tarabon, a conversation program"),
    "console/tarabon-console.exe": ("Тарабон в командной строке", "Tarabon at the command line"),
}
ICON_SIZES = "16 24 32 48 64 256"


def expected_version(program, version):
    name = os.path.basename(program)
    russian, english = DESCRIPTIONS[program]
    numbers = ".".join((version.split(".") + ["0", "0", "0"])[:4])
    lines = [f"fixed FileVersion {numbers} ProductVersion {numbers} FileOS 0x40004 FileType 1"]
    for block, company, description, copyright_, product in (
            ("041904b0", "Разработчики Тарабона", russian, "© Разработчики Тарабона, 2026", "Тарабон"),
            ("040904b0", "Tarabon developers", english, "© 2026 Tarabon developers", "Tarabon")):
        lines.append(f"translation {block}")
        for key, value in (("CompanyName", company), ("FileDescription", description), ("FileVersion", version),
                           ("InternalName", name.removesuffix(".exe")), ("LegalCopyright", copyright_),
                           ("OriginalFilename", name), ("ProductName", product), ("ProductVersion", version)):
            lines.append(f"{block} {key} {value}")
    return lines


@behaviour(only="wine")
def both_programs_tell_their_name_kind_and_version(t):
    wine.session(t)
    for program in DESCRIPTIONS:
        path = wine.windows_path(os.path.join(t["build"], program))
        check_equal(wine.probe(t, "version", path), expected_version(program, t["version"]),
                    f"{program}'s version resource")


@behaviour(only="wine")
def both_programs_carry_the_icon(t):
    wine.session(t)
    for program in DESCRIPTIONS:
        sizes = wine.probe(t, "icon", wine.windows_path(os.path.join(t["build"], program)))
        check(sizes is not None, f"{program} has no icon MAINICON")
        check_equal(sizes, [ICON_SIZES], f"{program}'s icon sizes")
