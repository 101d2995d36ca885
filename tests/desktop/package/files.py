"""The package as dpkg and lintian see it: its file's name, the files it
holds (and nothing from the build tree, nor its path), its dependencies, lintian's
verdict at its most pedantic."""
import os
import re

from made import deb, installed, run
from model.behaviour import behaviour
from model.waits import check, check_equal

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
FILES = sorted([
    "./usr/bin/tarabon",
    "./usr/bin/tarabon-console",
    "./usr/share/applications/org.example.tarabon.desktop",
    "./usr/share/doc/tarabon/changelog.gz",
    "./usr/share/doc/tarabon/copyright",
    *(f"./usr/share/icons/hicolor/{size}x{size}/apps/org.example.tarabon.png" for size in ICON_SIZES),
    "./usr/share/icons/hicolor/scalable/apps/org.example.tarabon.svg",
    "./usr/share/lintian/overrides/tarabon",
    "./usr/share/man/man1/tarabon-console.1.gz",
    "./usr/share/man/man1/tarabon.1.gz",
    "./usr/share/metainfo/org.example.tarabon.metainfo.xml",
])
# What the programs need at run time: the libraries dpkg-shlibdeps finds,
# the font the windows ask for, Qt's Russian translations of its dialogs.
DEPENDS = ("libc6", "libstdc++6", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libedit2", "fonts-liberation2",
           "qt6-translations-l10n")


@behaviour
def file_name_and_control_give_the_version_and_architecture(t):
    package = deb(t)
    architecture = run("dpkg", "--print-architecture").strip()
    check_equal(os.path.basename(package), f"tarabon_{t['version']}_{architecture}.deb", "the package's file name")
    check_equal(run("dpkg-deb", "-f", package, "Version").strip(), t["version"], "the package's Version")


@behaviour
def holds_the_programs_files_and_nothing_else(t):
    listing = run("dpkg-deb", "-c", deb(t)).splitlines()
    # Directories aside: the sixth field is the path.
    files = sorted(line.split()[5] for line in listing if line and not line.startswith("d"))
    extra = sorted(set(files) - set(FILES))
    missing = sorted(set(FILES) - set(files))
    check(not extra and not missing, f"the files in the package: more {extra}, missing {missing}")
    check_equal(files, FILES, "the files in the package")
    # Nor does any file name the folders it was built from.
    named = [path for path in files if any(folder.encode() in read(t, path) for folder in (t["build"], t["source"]))]
    check(not named, f"files in the package that name the build or source folder: {named}")


def read(t, path):
    with open(installed(t, path.removeprefix("./")), "rb") as file:
        return file.read()


@behaviour
def depends_on_the_libraries_fonts_and_translations_it_uses(t):
    depends = run("dpkg-deb", "-f", deb(t), "Depends").strip()
    # Each alternative's package name, without its version.
    names = {re.split(r"[\s(:]", choice.strip(), maxsplit=1)[0]
             for field in depends.split(",") for choice in field.split("|")}
    missing = [name for name in DEPENDS if name not in names]
    check(not missing, f"Depends lacks {', '.join(missing)}: {depends}")


@behaviour
def lintian_finds_nothing_at_its_most_pedantic(t):
    report = run("lintian", "--pedantic", "-I", "--tag-display-limit", "0", deb(t), check_code=False,
                 errors_too=True)
    tags = [line for line in report.splitlines() if line.strip() and "running with root privileges" not in line]
    check(not tags, "lintian has tags:\n" + "\n".join(tags))
