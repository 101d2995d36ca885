"""The one model of the program for every test that drives it from outside.

facts     the windows' captions, the controls' names, the menus' keys
phrases   the answers, from the table the build writes from the engine
waits     wait_until, the one bounded wait, and Failure
display   an X display of a test's own (Xvfb), its window managers, and
          what a person does there: keys, typing, clicks, the clipboard
program   the program started (Linux, Wine, Wayland), its windows, its
          transcript, its ending and exit code
bus       a session bus with the accessibility bus, and its tree read
speech    Orca started, its speech read back from its log
terminal  a terminal (tmux) with the console program in it
wine      a Wine prefix and its server
"""


def desktop_session(test, window_manager="openbox", args=(), **options):
    """The usual start: a display with a window manager, and the program
    (the setting tarabon=) on it, under Wine on that platform, its main
    window shown and active."""
    from . import wine
    from .display import Display
    from .program import Program

    if test.under_wine:
        wine.session(test)
    Display(test, window_manager)
    return Program(test, test["tarabon"], *args, launcher=wine.launcher(test), **options)
