"""The one bounded wait: a condition asked again until it holds or its time
is up. Every test waits through it, so that a slow machine costs time, not
a verdict, and a hang costs the bound, not the whole run."""
import time


# The bounds: how long a busy machine (a shared CI runner at many times its
# cores) may take to show what a test waits for. They cost time only when
# the thing never comes.
BOUND = 30
STARTING = 60  # a server, a window manager, a screen reader starting


class Failure(Exception):
    """A behaviour did not hold. Its message says what was expected."""


class Skip(Exception):
    """A behaviour that does not apply here (its message says why)."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(got, expected, what):
    if got != expected:
        raise Failure(f"{what}: {got!r}, not {expected!r}")


# What a condition may raise while what it looks for is not there yet;
# the accessibility bus adds its own (bus.py).
NOT_YET = [OSError, Failure]


def wait_until(condition, seconds, what, every=0.05, meanwhile=time.sleep):
    """Asks condition() until it returns something true and returns that;
    raises Failure naming `what` once `seconds` have passed. A condition
    that raises one of NOT_YET counts as not yet. Between two asks,
    meanwhile(every): a pause, or the bus's events let in."""
    end = time.monotonic() + seconds
    last = None
    while True:
        try:
            found = condition()
        except tuple(NOT_YET) as problem:
            found, last = None, problem
        if found:
            return found
        if time.monotonic() >= end:
            raise Failure(f"{what}: not within {seconds:g} s" + (f" ({last})" if last else ""))
        meanwhile(every)


def settled(read, quiet, seconds, what):
    """Waits until read() has given the same value for `quiet` seconds (a
    window manager done moving a window, a log done growing) and returns it.
    The quiet is the condition; `seconds` bounds the whole wait."""
    end = time.monotonic() + seconds
    value, since = read(), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = read()
        if now != value:
            value, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            return value
    raise Failure(f"{what}: still changing after {seconds:g} s")
