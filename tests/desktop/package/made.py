"""The Debian package, made once from the build folder (cpack -G DEB) into
a folder of its own and unpacked there: the fixture every other package
entry requires (ctest runs it first, also for ctest -R of one of them).
The entries only read what it made, so they run side by side."""
import glob
import os
import shutil
import subprocess

from model.behaviour import behaviour
from model.waits import Failure, check


@behaviour(timeout=300)
def debian_package_made(t):
    folder = t["package"]
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    done = subprocess.run(["cpack", "-G", "DEB", "-B", os.path.join(folder, "out")], cwd=t["build"],
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"cpack -G DEB: exit code {done.returncode}:\n{done.stdout}{done.stderr}")
    made = glob.glob(os.path.join(folder, "out", "tarabon_*.deb"))
    check(len(made) == 1, f"cpack made {len(made)} packages, not one: {made}\n{done.stdout}")
    run("dpkg-deb", "-x", made[0], os.path.join(folder, "root"))


def deb(t):
    """The package the setup entry made."""
    made = glob.glob(os.path.join(t["package"], "out", "tarabon_*.deb"))
    check(len(made) == 1, f"no package in {t['package']}: the entry package.DebianPackageMade makes it")
    return made[0]


def installed(t, path):
    """A file as the package installs it (path from the root, no leading /)."""
    return os.path.join(t["package"], "root", path)


def run(*command, input=None, check_code=True, errors_too=False, env=None):
    """A tool's standard output, as text (with its standard error after it
    when errors_too: lintian's and compare's verdicts are there)."""
    done = subprocess.run(command, capture_output=True, text=True, input=input, env=env)
    if check_code and done.returncode != 0:
        raise Failure(f"{' '.join(command)}: exit code {done.returncode}: {done.stdout}{done.stderr}".rstrip())
    return done.stdout + done.stderr if errors_too else done.stdout
