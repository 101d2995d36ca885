#!/usr/bin/python3
"""Runs one behaviour of a module of behaviours, or lists them.

  run.py SCRIPT BEHAVIOUR PLATFORM [NAME=VALUE...]   runs it; exit 0 or 1
  run.py --list SCRIPT PLATFORM                      one line a behaviour:
                                                     Name|timeout|labels|serial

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
from model.waits import Failure  # noqa: E402


def marks(decorator):
    if isinstance(decorator, ast.Name) and decorator.id == "behaviour":
        return {}
    if isinstance(decorator, ast.Call) and getattr(decorator.func, "id", None) == "behaviour":
        return {k.arg: ast.literal_eval(k.value) for k in decorator.keywords}
    return None


def listed(script, platform):
    with open(script, encoding="utf-8") as source:
        tree = ast.parse(source.read(), script)
    for node in tree.body:
        if not isinstance(node, ast.FunctionDef):
            continue
        for decorator in node.decorator_list:
            found = marks(decorator)
            if found is None:
                continue
            if found.get("only", platform) != platform:
                continue
            labels = ",".join(found.get("labels", ()))
            yield f"{camel(node.name)}|{found.get('timeout', 120)}|{labels}|{int(bool(found.get('serial')))}"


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
    spec = importlib.util.spec_from_file_location("behaviours", script)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    if name not in BEHAVIOURS:
        print(f"no behaviour {name} in {script}: {', '.join(sorted(BEHAVIOURS))}", file=sys.stderr)
        return 2
    test = Test(name, platform, settings)
    try:
        BEHAVIOURS[name](test)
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
