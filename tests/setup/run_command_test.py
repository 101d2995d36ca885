#!/usr/bin/env python3
"""The README's first command, scripts/run.sh, as a newcomer meets it.

  run_command_test.py builds-without-test-packages SOURCE FOLDER
      the run preset configures and builds both programs in FOLDER with
      GoogleTest and Google Benchmark made unfindable, as on a machine that
      has only what `scripts/deps.sh build` installs
  run_command_test.py reaches-the-event-loop SOURCE
      scripts/run.sh builds and starts the program on the offscreen
      platform; it reaches its event loop and ends by SIGTERM with exit 0
  run_command_test.py names-the-missing-display SOURCE
      with no display at all, scripts/run.sh ends with the program's one
      line and exit 1
"""
import os
import signal
import struct
import subprocess
import sys
import time

# Building the programs is part of the first command: on two cores from a
# clean folder it takes minutes.
BUILD_BOUND = 1200


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_until(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"not within {seconds} s: {what}")
        time.sleep(0.05)


def builds_without_test_packages(source, folder):
    hidden = ["-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"]
    subprocess.run(["cmake", "--preset", "run", "-B", folder, *hidden], cwd=source, check=True)
    subprocess.run(["cmake", "--build", folder, "--parallel", "--target", "tarabon", "tarabon-console"],
                   check=True)
    for program in ("ui/tarabon", "console/tarabon-console"):
        if not os.access(os.path.join(folder, program), os.X_OK):
            fail(f"{program} was not built")


def polled_descriptors(pid):
    """The descriptors the main thread waits on in poll or ppoll, or None."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
        if fields[0] not in ("7", "271"):  # poll, ppoll on x86-64
            return None
        address, count = int(fields[1], 16), int(fields[2], 16)
        with open(f"/proc/{pid}/mem", "rb") as mem:
            mem.seek(address)
            raw = mem.read(8 * count)
    except (OSError, IndexError, ValueError):
        return None
    return [struct.unpack_from("i", raw, 8 * i)[0] for i in range(count)]


def waits_on_the_ending_signals(pid):
    # The loop watches the pipe the ending signals' handler writes to; only
    # the running event loop polls it.
    for fd in polled_descriptors(pid) or []:
        try:
            if os.readlink(f"/proc/{pid}/fd/{fd}").startswith("pipe:"):
                return True
        except OSError:
            pass
    return False


def reaches_the_event_loop(source):
    program = os.path.realpath(os.path.join(source, "build-run/ui/tarabon"))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.Popen([os.path.join(source, "scripts/run.sh")], env=env)
    try:
        # run.sh ends by becoming the program.
        def became_the_program():
            if run.poll() is not None:
                fail(f"scripts/run.sh ended with {run.returncode} before the program ran")
            try:
                return os.readlink(f"/proc/{run.pid}/exe") == program
            except OSError:
                return False

        wait_until(became_the_program, BUILD_BOUND, "scripts/run.sh builds and starts the program")
        wait_until(lambda: waits_on_the_ending_signals(run.pid) or run.poll() is not None, 60,
                   "the program reaches its event loop")
        if run.poll() is not None:
            fail(f"the program ended by itself with {run.returncode}")
        run.send_signal(signal.SIGTERM)
        wait_until(lambda: run.poll() is not None, 30, "the program ends on SIGTERM")
    finally:
        if run.poll() is None:
            run.kill()
            run.wait()
    if run.returncode != 0:
        fail(f"the program ended on SIGTERM with {run.returncode}, not 0")


def names_the_missing_display(source):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    done = subprocess.run([os.path.join(source, "scripts/run.sh")], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=BUILD_BOUND)
    lines = done.stderr.decode("utf-8", "replace").splitlines()
    if done.returncode != 1:
        fail(f"exit {done.returncode}, not 1; standard error: {lines}")
    said = [line for line in lines if line.startswith("tarabon: ")]
    if len(said) != 1 or "display" not in said[0]:
        fail(f"not one line naming the display: {lines}")
    print(said[0])


if __name__ == "__main__":
    what, *args = sys.argv[1:]
    {"builds-without-test-packages": builds_without_test_packages,
     "reaches-the-event-loop": reaches_the_event_loop,
     "names-the-missing-display": names_the_missing_display}[what](*args)
