"""The AppStream listing as the package installs it, as software centres
read it: valid with no remark at all, launching the desktop entry, three
screenshots (the docs' own, the main window's the default), this release with
its notes, an address for bugs."""
import os
import xml.etree.ElementTree as ElementTree

from made import installed, run
from model.behaviour import behaviour
from model.waits import check, check_equal

METAINFO = "usr/share/metainfo/org.example.tarabon.metainfo.xml"
SCREENSHOTS = ("main", "help", "about")
SCREENSHOT_URL = "https://example.org/tarabon/screenshots/{}.png"


def component(t):
    return ElementTree.parse(installed(t, METAINFO)).getroot()


@behaviour
def passes_appstreamcli_pedantic_without_remarks(t):
    report = run("appstreamcli", "validate", "--pedantic", "--no-net", installed(t, METAINFO), errors_too=True)
    remarks = [line for line in report.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
    check(not remarks, "appstreamcli has remarks:\n" + report)


@behaviour
def launches_the_desktop_entry(t):
    launchables = [(e.get("type"), e.text) for e in component(t).iter("launchable")]
    check_equal(launchables, [("desktop-id", "org.example.tarabon.desktop")], "the launchables")


@behaviour
def shows_the_docs_three_screenshots_the_main_window_by_default(t):
    shots = component(t).findall("screenshots/screenshot")
    check_equal(len(shots), 3, "screenshots in the metainfo")
    images = [image.text for shot in shots for image in shot.iter("image")]
    default = [image.text for shot in shots if shot.get("type") == "default" for image in shot.iter("image")]
    check_equal(default, [SCREENSHOT_URL.format(SCREENSHOTS[0])], "the default screenshot")
    for name in SCREENSHOTS:
        check(SCREENSHOT_URL.format(name) in images, f"no screenshot {name}: {images}")
        check(os.path.isfile(os.path.join(t["source"], "docs", f"{name}.png")), f"docs/{name}.png is missing")


@behaviour
def lists_this_release_with_its_notes(t):
    releases = [r for r in component(t).iter("release") if r.get("version") == t["version"]]
    check(releases, f"the metainfo lacks the release {t['version']}")
    check(releases[0].get("date"), f"the release {t['version']} has no date")
    check(releases[0].find("description") is not None, f"the release {t['version']} has no description")


@behaviour
def gives_an_address_for_bugs(t):
    check([u for u in component(t).iter("url") if u.get("type") == "bugtracker" and u.text],
          "no bug tracker address")
