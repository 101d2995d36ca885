#!/usr/bin/python3
"""Runs one behaviour of a module of behaviours, or lists them.

  run.py SCRIPT BEHAVIOUR[.CASE] PLATFORM [NAME=VALUE...]
                                                     runs it; exit 0, 1, or
                                                     77 when it does not apply
  run.py --list SCRIPT PLATFORM                      one line a behaviour:
                                                     Name|timeout|labels|serial|resource

PLATFORM is linux or wine. The settings (NAME=VALUE) are what CMake hands
over: the programs' paths, the phrase table's, the build folders. Listing
reads the marks from the source and runs nothing, so CMake can list a
module at configure time whatever it imports."""
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree

import ast  # noqa: E402
import importlib.util  # noqa: E402
import os  # noqa: E402
import traceback  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from model.behaviour import BEHAVIOURS, Test, camel  # noqa: E402
from model.waits import Failure, Skip  # noqa: E402

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these entries


def marks(decorator, constants):
    """A mark's arguments: literal values, or the names of the module's
    own constants that hold them."""
    if isinstance(decorator, ast.Name) and decorator.id == "behaviour":
        return {}
    if isinstance(decorator, ast.Call) and getattr(decorator.func, "id", None) == "behaviour":
        return {k.arg: constants[k.value.id] if isinstance(k.value, ast.Name) else ast.literal_eval(k.value)
                for k in decorator.keywords}
    return None


def constants_of(tree):
    found = {}
    for node in tree.body:
        if isinstance(node, ast.Assign) and len(node.targets) == 1 and isinstance(node.targets[0], ast.Name):
            try:
                found[node.targets[0].id] = ast.literal_eval(node.value)
            except ValueError:
                pass
    return found


def listed(script, platform):
    with open(script, encoding="utf-8") as source:
        tree = ast.parse(source.read(), script)
    constants = constants_of(tree)
    for node in tree.body:
        if not isinstance(node, ast.FunctionDef):
            continue
        for decorator in node.decorator_list:
            found = marks(decorator, constants)
            if found is None:
                continue
            if found.get("only", platform) != platform:
                continue
            labels = ",".join(found.get("labels", ()))
            for case in found.get("cases", (None,)):
                name = camel(node.name) + (f".{case}" if case else "")
                yield (f"{name}|{found.get('timeout', 300)}|{labels}|{int(bool(found.get('serial')))}"
                       f"|{found.get('resource', '')}")


def main(argv):
    if len(argv) == 4 and argv[1] == "--list":
        for line in listed(argv[2], argv[3]):
            print(line)
        return 0
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    script, name, platform = argv[1:4]
    settings = dict(a.split("=", 1) for a in argv[4:])
    for key in ("phrases",):
        if key in settings:
            os.environ["TARABON_PHRASES"] = settings[key]
    sys.path.insert(0, os.path.dirname(os.path.abspath(script)))
    found = importlib.util.spec_from_file_location("behaviours", script)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    name, _, case = name.partition(".")
    if name not in BEHAVIOURS:
        print(f"no behaviour {name} in {script}: {', '.join(sorted(BEHAVIOURS))}", file=sys.stderr)
        return 2
    test = Test(name, platform, settings, case or None)
    try:
        BEHAVIOURS[name](test)
    except Skip as skip:
        print(f"skipped: {name}: {skip}")
        return SKIPPED
    except Failure as failure:
        print(f"FAIL: {name}: {failure}", file=sys.stderr)
        test.failed()
        return 1
    except Exception:
        print(f"FAIL: {name}: the test itself broke:", file=sys.stderr)
        traceback.print_exc()
        test.failed()
        return 1
    finally:
        test.end()
    print(f"passed: {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
