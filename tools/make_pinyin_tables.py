#!/usr/bin/env python3
"""Writes src/base/pinyintables.cpp: the fixed tables behind GetPinyinInitials.

Reads the Unihan database (the Unihan_*.txt or Unihan_*.txt.bz2 files of the Unicode Character
Database) and checks the result against the letters the program is known to give. The normal
build does not run this script; run it again only to regenerate the committed table source:

    tools/make_pinyin_tables.py [UNIHAN_DIR] [-o OUTPUT]

Tables written:
  - the code point of every cell of GB2312 rows 0xB0..0xF7 (6768 cells, 0 for the five
    unassigned cells at the end of row 0xD7), from kGB0, cross-checked with Python's gb2312 codec;
  - the initial letter of every cell: the first-level characters (ordered by reading) as fixed
    runs with fixed exceptions, the second-level characters from their common reading (kMandarin,
    then kHanyuPinlu, kXHC1983, kHanyuPinyin), "?" for the unassigned cells;
  - one (traditional, simplified) pair per first-level character except 妓 and 恰, from
    kTraditionalVariant, with the two regional forms Unihan does not list as traditional
    variants (沈 for 沉, 矽 for 硅).
"""

import argparse
import bz2
import collections
import pathlib
import re
import sys
import unicodedata

ROW_FIRST = 0xB0
ROW_COUNT = 72
CELLS_PER_ROW = 94
CELL_COUNT = ROW_COUNT * CELLS_PER_ROW  # 6768
FIRST_LEVEL_COUNT = 3755  # rows 0xB0..0xD7 up to cell 0xF9
SECOND_LEVEL_START = 3760  # row 0xD8
UNASSIGNED = range(FIRST_LEVEL_COUNT, SECOND_LEVEL_START)

# First-level characters are ordered by reading: runs of one initial each.
RUNS = [
    ("A", 0, 35), ("B", 36, 219), ("C", 220, 452), ("D", 453, 636), ("E", 637, 658),
    ("F", 659, 783), ("G", 784, 938), ("H", 939, 1119), ("J", 1120, 1414), ("K", 1415, 1514),
    ("L", 1515, 1762), ("M", 1763, 1913), ("N", 1914, 1994), ("O", 1995, 2002),
    ("P", 2003, 2123), ("Q", 2125, 2281), ("R", 2282, 2340), ("S", 2341, 2626),
    ("T", 2627, 2782), ("W", 2783, 2902), ("X", 2903, 3125), ("Y", 3126, 3431),
    ("Z", 3432, 3754),
]
# Characters with several readings that take the initial of another reading than their place
# in the ordering. 瀑 (index 2124, between the P and Q runs) is one of them.
EXCEPTIONS = (
    "耙P 辟P 长Z 匙S 幢Z 翟Z 调T 囤T 脯P 蛤H 夯B 貉M 槛K "
    "侥Y 咯G 瀑B 刹C 宿X 厦S 挟J 行H 畜C 吁X 曾C 栅S"
)
# Known letters of the second level, fixed whatever the reading source says.
SECOND_LEVEL_FIRST = "亍C 丌J 兀W 丐G 廿N 卅S 丕P 亘G 丞C 鬲G 孬N 噩E"
SECOND_LEVEL_LAST = "鼢F 鼬Y 鼯W 鼹Y 鼷X 鼽Q 鼾H 齄Z"

# First-level characters without a pair.
UNPAIRED = "妓恰"
# Traditional forms of the regional standard that Unihan records only as semantic variants or
# not at all: simplified -> traditional.
REGIONAL_FORMS = {"沉": "沈", "硅": "矽"}
EXPECTED_PAIRS = FIRST_LEVEL_COUNT - len(UNPAIRED)
# Figures of the reference pair list, printed for comparison only.
REFERENCE_IDENTICAL_PAIRS = 2455

# Letters any text must give, checked on the finished tables.
KNOWN_INITIALS = {"沈": "C", "矽": "G", "皚": "A", "皑": "A"}

READING_FIELDS = ("kMandarin", "kHanyuPinlu", "kXHC1983", "kHanyuPinyin")


class GenerationError(Exception):
    pass


def letter_pairs(text):
    return [(item[0], item[1]) for item in text.split()]


def open_unihan(folder, name):
    plain = folder / f"Unihan_{name}.txt"
    if plain.exists():
        return plain.open(encoding="utf-8")
    packed = folder / f"Unihan_{name}.txt.bz2"
    if packed.exists():
        return bz2.open(packed, "rt", encoding="utf-8")
    raise GenerationError(f"Unihan_{name}.txt(.bz2) not found in {folder}")


def load_fields(folder, name, fields):
    """Returns {field: {character: value}} and the Unicode version named in the file."""
    values = collections.defaultdict(dict)
    version = None
    with open_unihan(folder, name) as stream:
        for line in stream:
            if line.startswith("#"):
                found = re.match(r"#\s*Unicode version:\s*(\S+)", line)
                if found:
                    version = found.group(1)
                continue
            parts = line.rstrip("\n").split("\t", 2)
            if len(parts) == 3 and parts[1] in fields:
                values[parts[1]][chr(int(parts[0][2:], 16))] = parts[2]
    return values, version


def cell_index(row, cell):
    return (row - ROW_FIRST) * CELLS_PER_ROW + (cell - 0xA1)


def load_cells(folder):
    """The character of each cell of rows 0xB0..0xF7 (None where unassigned), and the version."""
    fields, version = load_fields(folder, "OtherMappings", {"kGB0"})
    cells = [None] * CELL_COUNT
    for char, position in fields["kGB0"].items():
        row, cell = int(position[:2]) + 0xA0, int(position[2:]) + 0xA0
        if row >= ROW_FIRST:
            cells[cell_index(row, cell)] = char
    for index, char in enumerate(cells):
        gb_bytes = bytes([ROW_FIRST + index // CELLS_PER_ROW, 0xA1 + index % CELLS_PER_ROW])
        try:
            expected = gb_bytes.decode("gb2312")
        except UnicodeDecodeError:
            expected = None
        if char != expected:
            raise GenerationError(f"cell {index}: kGB0 gives {char!r}, gb2312 gives {expected!r}")
    missing = [index for index, char in enumerate(cells) if char is None]
    if missing != list(UNASSIGNED):
        raise GenerationError(f"unassigned cells {missing}, expected {list(UNASSIGNED)}")
    return cells, version


def reading_initial(reading):
    letter = unicodedata.normalize("NFD", reading)[0].upper()
    if not "A" <= letter <= "Z":
        raise GenerationError(f"reading {reading!r} does not begin with a letter")
    return letter


def common_reading(readings, char):
    """The first reading of the first of READING_FIELDS that has one."""
    for field in READING_FIELDS:
        value = readings[field].get(char)
        if not value:
            continue
        first = value.split()[0]
        if ":" in first:  # dictionary position before the readings
            first = first.split(":", 1)[1]
        first = re.split(r"[,(]", first)[0]
        if first:
            return first
    return None


def first_level_letters(cells):
    letters = [None] * FIRST_LEVEL_COUNT
    for letter, first, last in RUNS:
        for index in range(first, last + 1):
            if letters[index] is not None:
                raise GenerationError(f"index {index} is in two runs")
            letters[index] = letter
    positions = {char: index for index, char in enumerate(cells[:FIRST_LEVEL_COUNT])}
    for char, letter in letter_pairs(EXCEPTIONS):
        if char not in positions:
            raise GenerationError(f"exception {char} is not a first-level character")
        letters[positions[char]] = letter
    uncovered = [index for index, letter in enumerate(letters) if letter is None]
    if uncovered:
        raise GenerationError(f"first-level indexes outside every run and exception: {uncovered}")
    return letters


def report_first_level_disagreements(cells, letters, readings):
    """Information only: first-level characters whose common reading has another initial."""
    exceptions = {char for char, _ in letter_pairs(EXCEPTIONS)}
    disagreeing = []
    for index in range(FIRST_LEVEL_COUNT):
        char = cells[index]
        reading = common_reading(readings, char)
        if char not in exceptions and reading and reading_initial(reading) != letters[index]:
            disagreeing.append(f"{char}{letters[index]}({reading})")
    print(f"first level: {len(disagreeing)} characters outside the exceptions whose common "
          f"reading has another initial: {' '.join(disagreeing)}")


def second_level_letters(cells, readings):
    letters = []
    for index in range(SECOND_LEVEL_START, CELL_COUNT):
        reading = common_reading(readings, cells[index])
        if reading is None:
            raise GenerationError(f"no reading for {cells[index]} at index {index}")
        letters.append(reading_initial(reading))
    anchors = [(SECOND_LEVEL_START + offset, pair)
               for offset, pair in enumerate(letter_pairs(SECOND_LEVEL_FIRST))]
    last = letter_pairs(SECOND_LEVEL_LAST)
    anchors += [(CELL_COUNT - len(last) + offset, pair) for offset, pair in enumerate(last)]
    for index, (char, letter) in anchors:
        if cells[index] != char:
            raise GenerationError(f"index {index} holds {cells[index]}, expected {char}")
        slot = index - SECOND_LEVEL_START
        if letters[slot] != letter:
            print(f"second level: {char} read as {letters[slot]}, kept as {letter}")
            letters[slot] = letter
    return letters


def initial_letters(cells, readings):
    letters = first_level_letters(cells)
    report_first_level_disagreements(cells, letters, readings)
    letters += ["?"] * len(UNASSIGNED)
    letters += second_level_letters(cells, readings)
    assert len(letters) == CELL_COUNT
    return letters


def code_points(value):
    return [chr(int(item.split("<")[0][2:], 16)) for item in value.split()]


def is_gbk(char):
    try:
        char.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def traditional_form(char, variants, gb2312):
    """One traditional form of a first-level character: the regional form if one is fixed, else a
    kTraditionalVariant other than the character itself that GBK holds, preferring one that is
    not a GB2312 character (so that no GB2312 character loses its own reading), else itself."""
    if char in REGIONAL_FORMS:
        return REGIONAL_FORMS[char]
    candidates = [variant for variant in code_points(variants.get(char, ""))
                  if variant != char and is_gbk(variant)]
    outside = [variant for variant in candidates if variant not in gb2312]
    return (outside or candidates or [char])[0]


def traditional_pairs(cells, folder):
    fields, _ = load_fields(folder, "Variants", {"kTraditionalVariant"})
    variants = fields["kTraditionalVariant"]
    gb2312 = {char for char in cells if char}
    pairs = [(traditional_form(char, variants, gb2312), char)
             for char in cells[:FIRST_LEVEL_COUNT] if char not in UNPAIRED]
    if len(pairs) != EXPECTED_PAIRS:
        raise GenerationError(f"{len(pairs)} pairs, expected {EXPECTED_PAIRS}")
    identical = sum(1 for traditional, simplified in pairs if traditional == simplified)
    print(f"pairs: {len(pairs)}, identical {identical}, different {len(pairs) - identical} "
          f"(reference list: identical {REFERENCE_IDENTICAL_PAIRS}, "
          f"different {EXPECTED_PAIRS - REFERENCE_IDENTICAL_PAIRS})")
    return pairs


def initial_of(char, cells, letters, pairs):
    """What the program gives for one character, for the final checks."""
    replacement = {}
    for traditional, simplified in pairs:
        replacement.setdefault(traditional, simplified)
    positions = {cell: index for index, cell in enumerate(cells) if cell}
    index = positions.get(replacement.get(char, char))
    return "" if index is None else letters[index]


def check_known_initials(cells, letters, pairs):
    checks = dict(KNOWN_INITIALS)
    checks.update(letter_pairs(EXCEPTIONS))
    for char, letter in checks.items():
        found = initial_of(char, cells, letters, pairs)
        if found != letter:
            raise GenerationError(f"{char} gives {found!r}, expected {letter}")


def cpp_char(char):
    return "0" if char is None else f"U'{char}'"


def render(cells, letters, pairs, version):
    out = [
        "// Fixed tables of the pinyin initials: GB2312 cells, their initials, traditional forms.",
        "// Generated by tools/make_pinyin_tables.py from the Unihan database"
        f" (Unicode {version}); do not edit.",
        '#include "base/pinyintables.h"',
        "",
        "namespace osmir::pinyin {",
        "",
        "// clang-format off",
        "const std::array<char32_t, kCellCount> kCellCodePoints = {",
    ]
    for row in range(ROW_COUNT):
        out.append(f"    // row 0x{ROW_FIRST + row:X}")
        row_cells = cells[row * CELLS_PER_ROW:(row + 1) * CELLS_PER_ROW]
        for start in range(0, CELLS_PER_ROW, 12):
            out.append("    " + ", ".join(cpp_char(c) for c in row_cells[start:start + 12]) + ",")
    out += ["};", "", "const std::string_view kCellInitials ="]
    for row in range(ROW_COUNT):
        out.append(f'    "{"".join(letters[row * CELLS_PER_ROW:(row + 1) * CELLS_PER_ROW])}"')
    out[-1] += ";"
    out += ["", "const std::array<TraditionalPair, kTraditionalPairCount> kTraditionalPairs = {{"]
    for start in range(0, len(pairs), 6):
        chunk = pairs[start:start + 6]
        out.append("    " + ", ".join(f"{{U'{t}', U'{s}'}}" for t, s in chunk) + ",")
    out += ["}};", "// clang-format on", "", "} // namespace osmir::pinyin", ""]
    return "\n".join(out)


def main():
    repo = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("unihan", nargs="?", default="/usr/share/unicode", type=pathlib.Path,
                        help="folder with the Unihan_*.txt(.bz2) files")
    parser.add_argument("-o", "--output", type=pathlib.Path,
                        default=repo / "src" / "store" / "pinyintables.cpp")
    arguments = parser.parse_args()
    try:
        cells, version = load_cells(arguments.unihan)
        readings, _ = load_fields(arguments.unihan, "Readings", set(READING_FIELDS))
        letters = initial_letters(cells, readings)
        pairs = traditional_pairs(cells, arguments.unihan)
        check_known_initials(cells, letters, pairs)
    except GenerationError as error:
        print(f"make_pinyin_tables: {error}", file=sys.stderr)
        return 1
    arguments.output.write_text(render(cells, letters, pairs, version), encoding="utf-8")
    print(f"wrote {arguments.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
