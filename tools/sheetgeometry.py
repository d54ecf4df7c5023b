"""Where the cells of a sheet template lie, in sheet pixels, as the sheet view lays them out.

Reads the statements of the template format (docs/sheet-template.md) that decide the layout —
`colwidth`, `rowheight`, `hidden` and the named `cell` ranges — and leaves the look alone. The
window checks use it to click a named cell of the registration window without reading its
picture: a cell's place follows from the widths and heights before it, hidden rows counting 0.
"""

import re
from pathlib import Path

DEFAULT_COL_WIDTH = 72
DEFAULT_ROW_HEIGHT = 20

_REFERENCE = re.compile(r"^([A-Z]+)(\d+)$")
_NAME = re.compile(r'\bname="((?:[^"\\]|\\.)*)"')


def column_number(letters):
    number = 0
    for letter in letters:
        number = number * 26 + ord(letter) - ord("A") + 1
    return number


def _cell(reference):
    match = _REFERENCE.match(reference)
    if match is None:
        raise ValueError(f"not a cell reference: {reference}")
    return column_number(match.group(1)), int(match.group(2))


def _span(text, to_number):
    first, _, last = text.partition("-")
    return range(to_number(first), to_number(last or first) + 1)


class SheetGeometry:
    """The template's columns, rows, hidden rows and named ranges (col1, row1, col2, row2)."""

    def __init__(self, template: Path):
        self.widths = {}
        self.heights = {}
        self.hidden = set()
        self.ranges = {}
        for line in template.read_text(encoding="utf-8-sig").splitlines():
            words = line.split()
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "colwidth":
                for col in _span(words[1], column_number):
                    self.widths[col] = int(words[2])
            elif words[0] == "rowheight":
                for row in _span(words[1], int):
                    self.heights[row] = int(words[2])
            elif words[0] == "hidden":
                self.hidden.update(_span(words[1], int))
            elif words[0] == "cell":
                name = _NAME.search(line)
                if name is None:
                    continue
                first, _, last = words[1].partition(":")
                col1, row1 = _cell(first)
                col2, row2 = _cell(last or first)
                self.ranges.setdefault(name.group(1).replace("@", "").upper(),
                                       (col1, row1, col2, row2))

    def width(self, col):
        return self.widths.get(col, DEFAULT_COL_WIDTH)

    def height(self, row, shown=()):
        if row in self.hidden and row not in shown:
            return 0
        return self.heights.get(row, DEFAULT_ROW_HEIGHT)

    def rect(self, name, shown=()):
        """(x, y, width, height) of the named cell's merged range; `shown` holds the rows of
        the hidden ones that the user has shown since."""
        col1, row1, col2, row2 = self.ranges[name.replace("@", "").upper()]
        x = sum(self.width(col) for col in range(1, col1))
        y = sum(self.height(row, shown) for row in range(1, row1))
        width = sum(self.width(col) for col in range(col1, col2 + 1))
        height = sum(self.height(row, shown) for row in range(row1, row2 + 1))
        return x, y, width, height

    def centre(self, name, shown=()):
        x, y, width, height = self.rect(name, shown)
        return x + width // 2, y + height // 2

    def total_height(self, shown=(), rows=None):
        last = rows or max([*self.heights, *self.hidden, 1])
        return sum(self.height(row, shown) for row in range(1, last + 1))
