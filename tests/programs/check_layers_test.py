#!/usr/bin/env python3
"""The layer check refuses includes that point up or sideways and accepts those that point down.

Each case plants one include in a small src/ tree of its own and runs the check on it."""

import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "tools" / "check_layers.py"

# (file that includes, what it includes, whether the check must accept it)
CASES = [
    ("datamodule/dtmsql.cpp", "model/psnstru.h", True),
    ("datamodule/dtmsql.cpp", "datamodule/orgcode.h", True),
    ("exchange/datareceive.cpp", "base/fileio.h", True),
    ("edit/ui/sheetview.cpp", "edit/sheet.h", True),
    ("edit/ui/sheetview.cpp", "base/ui/prompter.h", True),
    ("app/startup.cpp", "edit/ui/sheetview.h", True),
    ("base/clock.cpp", "version.h", True),
    ("base/clock.cpp", "model/psnstru.h", False),
    ("model/packagefile.cpp", "exchange/datarestore.h", False),
    ("sqlite/sqlitetable.cpp", "datamodule/dtmsql.h", False),
    ("edit/sheet.cpp", "org/orgtree.h", False),
    ("edit/sheet.cpp", "edit/ui/sheetview.h", False),
    ("datamodule/dtmsql.cpp", "base/ui/prompter.h", False),
    ("base/ui/prompter.cpp", "edit/ui/sheetview.h", False),
    ("cli/main.cpp", "app/startup.h", False),
    ("cli/main.cpp", "base/ui/prompter.h", False),
    ("tools/x.cpp", "base/fileio.h", False),
    ("base/clock.cpp", "nowhere/thing.h", False),
]


def check_accepts(source: str, target: str) -> bool:
    with tempfile.TemporaryDirectory() as folder:
        src = pathlib.Path(folder) / "src"
        path = src / source
        path.parent.mkdir(parents=True)
        path.write_text(f'// planted\n#include <vector>\n#include "{target}"\n', encoding="utf-8")
        run = subprocess.run([sys.executable, str(CHECK), "--src", str(src)],
                             capture_output=True, text=True)
        if run.returncode not in (0, 1):
            raise RuntimeError(run.stderr)
        if run.returncode == 1 and f"{source}:3: includes {target}" not in run.stdout:
            raise RuntimeError(f"the refusal does not name the place: {run.stdout}")
        return run.returncode == 0


def main() -> int:
    failed = 0
    for source, target, accepted in CASES:
        if check_accepts(source, target) != accepted:
            failed += 1
            verdict = "refused" if accepted else "accepted"
            print(f"FAILED: {source} including {target} was {verdict}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
