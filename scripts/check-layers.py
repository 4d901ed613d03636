#!/usr/bin/env python3
"""Fails when a source file includes from a folder above its own.

The folders under src/ form floors. A file may include from its own folder and from the floors
below it, never from a floor above nor from another folder on its own floor. The order below is
the one the README's folder map shows; a new folder under src/ must be given its floor here.
"""

import re
import sys
from pathlib import Path

# From the bottom up. Folders that share a floor stand side by side and use none of each other.
FLOORS = [
    ["res"],  # string table and fixed lists
    ["model"],  # the plain records everything shares
    ["file"],  # private-profile layer, configuration file
    ["app"],  # start-up, paths, help, single copy, version, Ui and Clock services
    ["link"],  # serial port, command exchange, terminal, modem jobs
    ["history"],  # the job history: one row per modem job, in the user's data folder
    ["protocol"],  # command encoders, setup strings, detection steps, microcontroller attention
    ["pages"],  # the eight page models and their helpers
    ["wizard"],  # the sheet: page order, navigation, flags, exit question; skins
    ["sim"],  # the simulated modem family (never used by the core)
    ["cli", "gui"],  # the front ends
]

# Folders that a folder must not use although they stand below it. The command-line tool writes
# and reads modems without the wizard: it stands on the records, the file, the link, the
# services and the protocol, never on the pages or the sheet.
KEPT_OUT = {
    "cli": {"pages", "wizard", "sim"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')
README_FOLDER = re.compile(r"src/([a-z_]+)/")


def floor_of():
    floors = {}
    for level, folders in enumerate(FLOORS):
        for folder in folders:
            floors[folder] = level
    return floors


def readme_order(readme):
    """The src/ folders in the order the README's folder map names them."""
    order = []
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("src/"):
            order.extend(README_FOLDER.findall(line))
    return order


def main():
    root = Path(__file__).resolve().parent.parent
    src = root / "src"
    floors = floor_of()
    problems = []

    for folder in sorted(p.name for p in src.iterdir() if p.is_dir()):
        if folder not in floors:
            problems.append(f"src/{folder}/: folder has no floor in scripts/check-layers.py")

    declared = [folder for folders in FLOORS for folder in folders]
    shown = readme_order(root / "README.md")
    if shown != declared:
        problems.append("README.md: the folder map lists " + " ".join(shown) +
                        "; the floors are " + " ".join(declared))

    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        own = path.relative_to(src).parts[0]
        if own not in floors:
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target == own or target not in floors:
                continue
            if target in KEPT_OUT.get(own, set()):
                problems.append(
                    f"{path.relative_to(root)}:{number}: {own}/ includes {target}/, "
                    f"which it must not use")
                continue
            if floors[target] < floors[own]:
                continue
            where = "above" if floors[target] > floors[own] else "beside"
            problems.append(
                f"{path.relative_to(root)}:{number}: {own}/ includes {target}/, "
                f"which stands {where} it")

    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        order = " < ".join("|".join(folders) for folders in FLOORS)
        print(f"Floors from the bottom up: {order}", file=sys.stderr)
        return 1
    print("Layers: clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
