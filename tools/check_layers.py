#!/usr/bin/env python3
"""Checks that every include of src/ points to the same or a lower layer.

The stack, lowest first (docs/architecture.md explains each folder):

    base        domain-free helpers
    stream      the compressed stream format and the compressed INI file
    sqlite      the SQLite access layer
    model       package documents, information sets, code tables
    datamodule  the data module and the program model
    exchange    the exchange operations
    pagelib     the page library
    edit org print shell   the subsystems above the exchanges, side by side
                (shell: the login, the person listing and the main window's parts)
    cli app     the two programs

A folder may include its own files and those of any lower layer, never a higher one nor a
neighbour of its own layer. A `ui/` subfolder (widgets) may include its own folder, everything
that folder may include, and the `ui/` subfolders of lower layers; nothing outside `ui/`, `app/`
and `pagelib/` includes a `ui/` folder. `cli/` includes no widgets at all.

Usage: check_layers.py [--src DIR]   (default: the src/ beside this script's folder)
Prints one line per include that breaks the stack and exits 1 when there is any.
"""

import argparse
import pathlib
import re
import sys

LAYERS = [
    ["base"],
    ["stream"],
    ["sqlite"],
    ["model"],
    ["datamodule"],
    ["exchange"],
    ["pagelib"],
    ["edit", "org", "print", "shell"],
    ["cli", "app"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
# Generated into the build tree; every layer may read the version.
ANYWHERE = {"version.h"}
# Folders that are widgets as a whole.
WIDGET_FOLDERS = {"app", "pagelib"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Place:
    """Where a file or an include target stands: its top folder and whether it is in ui/."""

    def __init__(self, relative: pathlib.PurePosixPath):
        parts = relative.parts
        self.folder = parts[0] if len(parts) > 1 else ""
        self.ui = len(parts) > 2 and parts[1] == "ui"

    def __str__(self):
        return self.folder + ("/ui" if self.ui else "")


def refusal(source: Place, target: Place):
    """Why source may not include target, or None when it may."""
    if source.folder not in RANK:
        return f"{source.folder or 'the top of src'} has no layer (add it to the stack)"
    if target.folder not in RANK:
        return f"{target.folder or 'the top of src'} has no layer"
    widgets = source.ui or source.folder in WIDGET_FOLDERS
    if target.ui and not widgets:
        return f"{target} holds widgets, which {source} may not use"
    if source.folder == "cli" and (target.ui or target.folder in WIDGET_FOLDERS):
        return "the command line uses no widgets"
    if source.folder == target.folder:
        return None if source.ui or not target.ui else f"{target} holds widgets"
    source_rank, target_rank = RANK[source.folder], RANK[target.folder]
    if target_rank > source_rank:
        return f"{target.folder} (layer {target_rank}) is above {source.folder} (layer {source_rank})"
    if target_rank == source_rank:
        return f"{target.folder} and {source.folder} are neighbours on layer {source_rank}"
    return None


def violations(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = pathlib.PurePosixPath(path.relative_to(src).as_posix())
        source = Place(relative)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) in ANYWHERE:
                continue
            reason = refusal(source, Place(pathlib.PurePosixPath(match.group(1))))
            if reason:
                yield f"src/{relative}:{number}: includes {match.group(1)}: {reason}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent / "src")
    arguments = parser.parse_args()
    found = list(violations(arguments.src))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
