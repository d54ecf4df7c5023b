#!/usr/bin/env python3
"""Writes a print template (a page document, docs/page-template.md) from its compact source.

Usage: print_templates.py SOURCE OUTPUT

The source (data/forms/*.form) describes the form line by line; `#` starts a comment:

    form outline=FIELD button=N export=N     the page document's settings
    fields NAME NAME:KIND ...                the `f` elements in order, KIND "img" or "cut"
    page                                     a new A4 portrait page, margins 20 mm
    text X Y W H [OPT=V ...] | CONTENT       a free text box (no border)
    grid X Y W [BOTTOM]                      a grid of ruled boxes starting at (X, Y), W wide;
                                             "row *" takes the height left down to BOTTOM
    row H | CELL | CELL ...                  a row of the grid, H mm high (or "*")
    endgrid                                  the grid's thick outer frame

A cell is `X0 X1 KIND [OPT=V ...] CONTENT`, X0 and X1 measured from the grid's left edge; the
option rows=N lets the cell span N rows downwards (the rows below leave that place free). KIND:

    L   label: centred, a line break where CONTENT has "\\n"
    VL  vertical label: the characters stacked, one per line
    V   value: centred, wraps and shrinks; {field} inserts a field's value
    T   text block: left, top, wraps and shrinks
    R   the resume: laid out in half-character columns, shrinks
    P   the picture of the field CONTENT, kept at 4:5
    S   an empty box with CONTENT (a seal line) at its bottom right

Options: size, font, bold, align, valign, minsize (and for free text border, shrink, wrap) —
copied to the text box.
"""

import re
import sys
from xml.sax.saxutils import escape, quoteattr

PEN_THIN = "0.25"
PEN_FRAME = "0.8"
LABEL_FONT = "宋体"
VALUE_FONT = "仿宋_GB2312"
TEXT_OPTIONS = ("size", "font", "bold", "align", "valign", "minsize", "border", "shrink", "wrap")


def number(text):
    value = float(text)
    return f"{value:g}"


def content_xml(content):
    """Literal text with {field} references and \\n line breaks."""
    parts = []
    for piece in re.split(r"(\{[A-Za-z0-9_]+\}|\\n)", content):
        if not piece:
            continue
        if piece == "\\n":
            parts.append("<br/>")
        elif piece.startswith("{"):
            parts.append(f'<field name="{piece[1:-1]}"/>')
        else:
            parts.append(escape(piece))
    return "".join(parts)


def text_box(x, y, w, h, content, **attributes):
    attributes = {k: v for k, v in attributes.items() if v is not None}
    attrs = "".join(f" {k}={quoteattr(str(v))}" for k, v in attributes.items())
    return (f'<text x="{number(x)}" y="{number(y)}" w="{number(w)}" h="{number(h)}"{attrs}>'
            f"{content_xml(content)}</text>")


def split_options(tokens):
    options, rest = {}, []
    for token in tokens:
        key, sep, value = token.partition("=")
        if sep and key in TEXT_OPTIONS + ("rows",) and not rest:
            options[key] = value
        else:
            rest.append(token)
    return options, " ".join(rest)


class Grid:
    def __init__(self, x, y, w, bottom):
        self.x, self.y, self.w, self.bottom = x, y, w, bottom
        self.rows = []  # (height text, [cells])

    def layout(self):
        fixed = sum(float(h) for h, _ in self.rows if h != "*")
        rest = [h for h, _ in self.rows if h == "*"]
        if rest and self.bottom is None:
            raise ValueError("row * needs a grid bottom")
        free = (self.bottom - self.y - fixed) / len(rest) if rest else 0.0
        heights = [free if h == "*" else float(h) for h, _ in self.rows]
        items, top = [], self.y
        for index, (_, cells) in enumerate(self.rows):
            for cell in cells:
                span = int(cell["options"].pop("rows", "1"))
                height = sum(heights[index:index + span])
                items.extend(cell_items(self.x + cell["x0"], top, cell["x1"] - cell["x0"], height,
                                        cell["kind"], cell["options"], cell["content"]))
            top += heights[index]
        items.append(f'<rect x="{number(self.x)}" y="{number(self.y)}" w="{number(self.w)}" '
                     f'h="{number(top - self.y)}" pen="{PEN_FRAME}"/>')
        return items


def cell_items(x, y, w, h, kind, options, content):
    frame = {"border": "ltrb", "pen": PEN_THIN}
    size = options.get("size", "12")
    # Labels of four characters fit the narrow label column on one line.
    label_size = options.get("size", "11")
    if kind == "L":
        return [text_box(x, y, w, h, content, font=options.get("font", LABEL_FONT), size=label_size,
                         bold=options.get("bold"), align="center", valign="middle", wrap="1",
                         shrink="1", **frame)]
    if kind == "VL":
        stacked = "\\n".join(ch for ch in content if not ch.isspace())
        return [text_box(x, y, w, h, stacked, font=options.get("font", LABEL_FONT), size=label_size,
                         align="center", valign="middle", shrink="1", **frame)]
    if kind == "V":
        return [text_box(x, y, w, h, content, font=options.get("font", VALUE_FONT), size=size,
                         align=options.get("align", "center"), valign="middle", wrap="1",
                         shrink="1", minsize=options.get("minsize"), **frame)]
    if kind == "T":
        return [text_box(x, y, w, h, content, font=options.get("font", VALUE_FONT), size=size,
                         align="left", valign="top", wrap="1", shrink="1", padding="2", **frame)]
    if kind == "R":
        return [text_box(x, y, w, h, content, font=options.get("font", VALUE_FONT), size=size,
                         align="left", valign="top", columns="1", shrink="1", padding="2",
                         **frame)]
    if kind == "P":
        return [f'<picture x="{number(x)}" y="{number(y)}" w="{number(w)}" h="{number(h)}" '
                f'field="{content}" aspect="4:5" border="ltrb" pen="{PEN_THIN}"/>']
    if kind == "S":
        return [f'<rect x="{number(x)}" y="{number(y)}" w="{number(w)}" h="{number(h)}" '
                f'pen="{PEN_THIN}"/>',
                text_box(x + w * 0.45, y + h - 14, w * 0.5, 12, content, font=LABEL_FONT,
                         size=size, align="center", valign="bottom", shrink="1")]
    raise ValueError(f"unknown cell kind {kind}")


def parse_cell(text):
    tokens = text.split(" ")
    tokens = [t for t in tokens if t != ""]
    options, content = split_options(tokens[3:])
    return {"x0": float(tokens[0]), "x1": float(tokens[1]), "kind": tokens[2],
            "options": options, "content": content}


def convert(source):
    settings, fields, pages, grid = {}, [], [], None
    for number_, raw in enumerate(source.splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        if not line.strip():
            continue
        head, _, tail = line.partition(" ")
        try:
            if head == "form":
                settings = dict(token.split("=", 1) for token in tail.split(" ") if token)
            elif head == "fields":
                fields.extend(token for token in tail.split(" ") if token)
            elif head == "page":
                pages.append([])
            elif head == "text":
                attributes, _, content = tail.partition(" | ")
                tokens = [t for t in attributes.split(" ") if t]
                options, _ = split_options(tokens[4:])
                options.setdefault("font", LABEL_FONT)
                pages[-1].append(text_box(*map(float, tokens[:4]), content, **options))
            elif head == "grid":
                values = [float(t) for t in tail.split(" ") if t]
                grid = Grid(values[0], values[1], values[2], values[3] if len(values) > 3 else None)
            elif head == "row":
                height, *cells = [part.strip() for part in tail.split(" | ")]
                grid.rows.append((height, [parse_cell(cell) for cell in cells]))
            elif head == "endgrid":
                pages[-1].extend(grid.layout())
                grid = None
            else:
                raise ValueError(f"unknown line {head}")
        except (ValueError, IndexError, AttributeError) as error:
            raise SystemExit(f"line {number_}: {error}: {raw}") from error
    return settings, fields, pages


def page_document(settings, fields, pages):
    template = [f'<template version="1" outline="{settings.get("outline", "xing_m")}">']
    for items in pages:
        template.append('<page paper="A4" orientation="portrait" margins="20 20 20 20">')
        template.extend(items)
        template.append("</page>")
    template.append("</template>")
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<report>",
           f'<data muti="0" button="{settings.get("button", "0")}" '
           f'export="{settings.get("export", "0")}">']
    for field in fields:
        name, _, kind = field.partition(":")
        out.append(f'<f n="{name}"' + (f' att="{kind}"' if kind else "") + "/>")
    out.append("</data>")
    out.append("<cell><![CDATA[" + "\n".join(template) + "]]></cell>")
    out.append("</report>")
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as source:
        document = page_document(*convert(source.read()))
    with open(sys.argv[2], "w", encoding="utf-8") as output:
        output.write(document)


if __name__ == "__main__":
    main()
