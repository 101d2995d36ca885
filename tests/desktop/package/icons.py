"""The program's icon as the package installs it into the hicolor theme:
each size exact; the whole multiples of 32 are the 32-pixel figure with
each pixel a square block, so they stay crisp; the SVG draws the same
pixels."""
from files import ICON_SIZES
from made import installed, run
from model.behaviour import behaviour
from model.waits import check_equal

SVG = "usr/share/icons/hicolor/scalable/apps/org.example.tarabon.svg"


def png(t, size):
    return installed(t, f"usr/share/icons/hicolor/{size}x{size}/apps/org.example.tarabon.png")


def white(*convert):
    """How many pixels convert's result has white (its mean times its area)."""
    return round(float(run("convert", *convert, "-format", "%[fx:mean*w*h]", "info:")))


@behaviour
def each_png_has_its_size(t):
    for size in ICON_SIZES:
        check_equal(run("identify", "-format", "%wx%h", png(t, size)), f"{size}x{size}",
                    f"the {size}-pixel icon's size")


@behaviour
def large_sizes_are_the_32_pixel_figure_in_blocks(t):
    for size in (64, 128, 256):
        blocks = t.path(f"blocks-{size}.png")
        run("convert", png(t, 32), "-filter", "point", "-resize", f"{size}x{size}", blocks)
        # compare gives its count on standard error, and exit code 1 when
        # the images differ.
        differing = run("compare", "-metric", "AE", blocks, png(t, size), "null:", check_code=False,
                        errors_too=True).strip()
        check_equal(differing, "0", f"pixels of the {size}-pixel icon that differ from the 32-pixel figure in blocks")


@behaviour
def svg_draws_the_256_pixel_icon(t):
    drawn = t.path("svg-256.png")
    run("rsvg-convert", "-w", "256", "-h", "256", installed(t, SVG), "-o", drawn)
    # Compared where both are opaque: the SVG's edges may be antialiased.
    differing = white(drawn, png(t, 256), "-alpha", "on", "-fx",
                      "(u.a > 0.99 && v.a > 0.99 && (abs(u.r-v.r) + abs(u.g-v.g) + abs(u.b-v.b)) > 0.02) ? 1 : 0",
                      "-alpha", "off")
    check_equal(differing, 0, "pixels of the SVG at 256 that differ from the 256-pixel icon")
    opaque = [white(image, "-alpha", "extract", "-threshold", "50%") for image in (drawn, png(t, 256))]
    check_equal(opaque[0], opaque[1], "opaque pixels of the SVG at 256 (the 256-pixel icon's second)")
