#!/usr/bin/env python3
"""Checks the shipped field definitions (data/xxvq.xml) and code tables (data/encode.ini).

The code tables are read the way the program reads them: sections of lines, blank lines and lines
starting with ";" skipped, each line "Code=SupCode`Caption|CanChoose". The field definitions are read
without namespace processing, because the program treats the prefixes ("s:", "a:" ...) as plain parts
of element and attribute names, matched without regard to letter case.

Usage: check_field_data.py [--ini FILE] [--xml FILE]   (default: the files of this repository)
Exit status 0 when every check passes, 1 otherwise; each failure is printed on its own line.
"""

import argparse
import os
import re
import sys
import xml.parsers.expat

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

NODE_LINE = re.compile(r"^(?P<code>[^\s=`|]+)=(?P<sup>[^\s=`|]*)`(?P<caption>[^`|]+)\|(?P<choose>[01])$")

# The organisation table is built from the database, not read from the code table file.
ORGANISATION_TABLE = "B01"

DATA_TYPES = {"atstr", "atcod", "atdat", "atblb"}
FIELD_ATTRIBUTES = {"a:n", "a:c", "a:type", "a:len", "a:cod", "a:clk", "a:obj"}
TABLE_ATTRIBUTES = {"id", "a:s", "a:order"}
REGISTERED_EDITORS = {"tcodetree", "tfmmajor", "tfmrdsj", "tfmdip", "tfmdeg", "tfmduty", "tfmjcqk", "tfmkhjg"}

PERSON_SETS = ["A01", "A02", "A06", "A08", "A11", "A14Z3", "A29", "A31", "A37", "A57", "A60", "A61"]
ROW_KEYS = {"A02": "A0200", "A06": "A0600", "A08": "A0800", "A11": "A1100", "A14Z3": "A14Z300",
            "A60": "A6000", "A61": "A6100"}
ORGANISATION_KEYS = ["B0111", "B0121", "SORTID", "B0194"]

# Columns that the program's statements, rules, dialogs, forms and printing name, per set.
NAMED_FIELDS = {
    "A01": "A0000 A0101 A0101A A0104 A0104A A0107 A0111A A0114A A0117 A0117A A0127A A0134 A0141A A0141B "
           "A0141C A0144 A0148 A0149 A0160 A0163 A0184 A0192 A0192A A0195 A0196 A0197 A01K03 RDSJ XGSJ JL "
           "NDKHJG JCQK QRZXL QRZXW QRZXLXX QRZXWXX ZZXL ZZXW ZZXLXX ZZXWXX",
    "A02": "A0200 A0000 A0201 A0201A A0215A A0215B A0221 A0222 A0223 A0243 A0265 A0288 A0278 A0295 A0219 "
           "A0201D A0201DA SORTID A0229 A0245 A0248 A0251 A0251D A0267 A0271 A0279 A0281 A0291 A0292 A0293",
    "A06": "A0600 A0000 A0601 A0602 A0604 A0607 A0611",
    "A08": "A0800 A0000 A0801B A0801A A0802B A0802A A0827 A0824 A0834 A0835 A0837 A0804 A0807 A0808 A0814 "
           "A0831 A0832 A0838 A0839 A0881 A0898 A0899",
    "A11": "A1100 A0000 A1101 A1104 A1107 A1108 A1109 A1111 A1114 A1121 A1127 A1131 A1151",
    "A14Z3": "A14Z300 A0000 A14Z304A A14Z304B A14Z307 A14Z311A A14Z314 A14Z315 A14Z324 A14Z328",
    "A29": "A0000 A2904 A2950 A2951",
    "A31": "A0000 A3101 A3104",
    "A37": "A0000 A3707A A3707B A3707E A3708 A3714",
    "A57": "A0000 A5701",
    "A60": "A6000 A0000 A6001 A6003 A6005 A6007 A6009 SORTID",
    "A61": "A6100 A0000 A6101 A6103",
    "B01": "B0111 B0121 B0101 B0114 B0194 B0131 SORTID B0104 B0105 B0117 B0124 B0127 B0150 B0151 B0152 "
           "B0153 B0154 B0183 B0185 B0188 B0189 B0196 B0197 B0198",
}

# Code tables whose names other parts of the program use directly.
FIXED_TABLES = {("A01", "A0104"): "GB2261A", ("A01", "A0117"): "GB3304", ("A01", "A0141A"): "GB4762"}

# Codes the program's rules test, per field: code -> the caption the program shows for it (None: the
# code must exist, its caption is free).
RULE_CODES = {
    ("A01", "A0104"): {"1": "男", "2": "女"},
    ("A01", "A0141A"): {"01": "中共党员", "02": "预备党员", "10": "九三学社"},
    ("A01", "A0160"): dict({"1": "综合管理类公务员"}, **{c: None for c in "2 3 4 5 6 7 8 A0 A1".split()}),
    ("A01", "A0163"): {"1": None, "2": None},
    ("A02", "A0222"): {"01": "公务员、参照管理人员岗位"},
    ("A02", "A0201D"): {"1": "是", "0": "否"},
    ("A02", "A0251D"): {"1": "是", "0": "否"},
    ("A02", "A0278"): {"1": None, "0": None},
    ("A02", "A0219"): {"1": None, "2": None},
    ("A02", "A0201DA"): {"1": None, "3": None},
    ("A08", "A0837"): {"1": "全日制", "2": "在职"},
    ("A61", "A6103"): {"1": "优秀", "2": "称职", "3": "合格", "4": "基本称职", "5": "基本合格", "6": "不称职",
                       "7": "不合格", "8": "不定等次（试用期）", "9": "不定等次"},
    ("B01", "B0194"): {"1": "法人单位", "2": "内设机构", "3": "机构分组"},
    ("B01", "B0131"): {c: None for c in "1001 1002 1003 1004 36 37".split()},
}

# Rewards and punishments: a code beginning with "01" is a reward, with "02" a punishment.
REWARD_FIELD = ("A14Z3", "A14Z304B")

# Editors that open from the base record's summary fields.
FIELD_EDITORS = {("A01", "A0192"): "TfmDuty", ("A01", "QRZXL"): "TFmDip", ("A01", "ZZXL"): "TFmDip",
                 ("A01", "QRZXW"): "TfmDeg", ("A01", "ZZXW"): "TfmDeg", ("A01", "JCQK"): "TfmJCQK",
                 ("A01", "NDKHJG"): "TfmKHJG", ("A01", "RDSJ"): "TFmRdsj", ("A01", "A0196"): "TFmMajor"}

# Text fields that hold the caption of a code field's code (or a caption picked from its table):
# text field -> the code field whose table it takes its captions from.
CAPTION_FIELDS = {
    ("A01", "A0104A"): ("A01", "A0104"), ("A01", "A0117A"): ("A01", "A0117"), ("A01", "A0149"): ("A02", "A0221"),
    ("A01", "QRZXL"): ("A08", "A0801B"), ("A01", "ZZXL"): ("A08", "A0801B"), ("A01", "QRZXW"): ("A08", "A0802B"),
    ("A01", "ZZXW"): ("A08", "A0802B"), ("A01", "A0196"): ("A06", "A0601"),
    ("A02", "A0215A"): ("A02", "A0215B"), ("A06", "A0602"): ("A06", "A0601"), ("A08", "A0801A"): ("A08", "A0801B"),
    ("A08", "A0802A"): ("A08", "A0802B"), ("A08", "A0824"): ("A08", "A0827"),
    ("A14Z3", "A14Z304A"): ("A14Z3", "A14Z304B"),
}

# Edit controls of the dialogs and the organisation editor, bound by name: control btn_X shows field X.
DIALOG_FIELDS = {
    "A02": "A0222 A0201A A0215B A0215A A0251 A0248 A0243 A0245 A0221 A0288 A0219 A0229 A0201DA A0223 A0271 "
           "A0265 A0267 A0291 A0292 A0293",
    "A08": "A0801B A0801A A0804 A0807 A0814 A0827 A0824 A0881 A0802B A0802A A0808",
    "A01": "A0141A A0144 A0141B A0141C",
    "A06": "A0601 A0602 A0604 A0607 A0611",
    "B01": "B0101 B0105 B0114 B0117 B0124 B0127 B0131 B0183 B0185 B0188 B0189 B0196 B0197 B0198 B0150 "
           "B0151 B0152 B0153 B0154",
}


class Report:
    def __init__(self):
        self.failures = []

    def fail(self, where, message):
        self.failures.append("%s: %s" % (where, message))


def gbk_length(text):
    return len(text.encode("gbk"))


def gbk_ok(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


# ---------------------------------------------------------------------------------------------------
# Code tables

def read_ini_sections(path, report):
    """Returns [(section name, [(line number, line)])] as the program's settings reader groups them."""
    sections = []
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            line = raw.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                sections.append((line[1:-1].strip(), []))
            elif not sections:
                report.fail("%s:%d" % (path, number), "line before the first section is ignored")
            else:
                sections[-1][1].append((number, raw.rstrip("\r\n")))
    return sections


def check_code_tables(path, report):
    """Checks the line format and the tree of every table; returns {table: {code: (sup, caption, choose)}}."""
    tables = {}
    seen_names = {}
    for name, lines in read_ini_sections(path, report):
        if name.upper() in seen_names:
            report.fail(path, "table %s appears twice" % name)
        seen_names[name.upper()] = name
        nodes = {}
        order = []
        for number, line in lines:
            where = "%s:%d [%s]" % (path, number, name)
            match = NODE_LINE.match(line)
            if not match:
                report.fail(where, "not of the form Code=SupCode`Caption|CanChoose: %r" % line)
                continue
            code, sup, caption, choose = match.group("code", "sup", "caption", "choose")
            if caption != caption.strip():
                report.fail(where, "caption has surrounding blanks: %r" % caption)
            if not gbk_ok(caption):
                report.fail(where, "caption %r has characters outside GBK" % caption)
            if code.upper() in nodes:
                report.fail(where, "code %s appears twice" % code)
                continue
            nodes[code.upper()] = (code, sup, caption, choose)
            order.append(code.upper())
        if not nodes:
            report.fail(path, "table %s has no node" % name)
        children = {}
        for key in order:
            code, sup, caption, choose = nodes[key]
            if sup:
                if sup.upper() not in nodes:
                    report.fail("%s [%s]" % (path, name), "code %s names an unknown parent %s" % (code, sup))
                else:
                    children.setdefault(sup.upper(), []).append(key)
        for key in order:
            code, sup, caption, choose = nodes[key]
            if choose == "0" and key not in children:
                report.fail("%s [%s]" % (path, name), "grouping node %s has no children" % code)
            visited = set()
            parent = sup.upper()
            while parent and parent in nodes:
                if parent in visited or parent == key:
                    report.fail("%s [%s]" % (path, name), "code %s lies on a parent cycle" % code)
                    break
                visited.add(parent)
                parent = nodes[parent][1].upper()
        tables[name.upper()] = {key: nodes[key][1:] for key in order}
    return tables


# ---------------------------------------------------------------------------------------------------
# Field definitions

class Element:
    def __init__(self, name, attributes, line):
        self.name = name
        self.key = name.lower()
        self.attributes = {k.lower(): v for k, v in attributes.items()}
        self.line = line
        self.children = []
        self.text = ""

    def get(self, name, default=""):
        return self.attributes.get(name, default)


def parse_document(path):
    """Parses the XML file without namespace processing; returns (declaration, root element)."""
    with open(path, "rb") as stream:
        data = stream.read()
    parser = xml.parsers.expat.ParserCreate()
    stack = []
    result = {"root": None, "declaration": None}

    def start(name, attributes):
        element = Element(name, attributes, parser.CurrentLineNumber)
        if stack:
            stack[-1].children.append(element)
        else:
            result["root"] = element
        stack.append(element)

    def end(name):
        stack.pop()

    def text(data_text):
        if stack:
            stack[-1].text += data_text

    def declaration(version, encoding, standalone):
        result["declaration"] = (version, encoding)

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = text
    parser.XmlDeclHandler = declaration
    parser.Parse(data, True)
    return result["declaration"], result["root"]


def check_sections(path, root, report):
    """Checks the three sections of the document; returns the schema element or None."""
    found = {}
    for child in root.children:
        found.setdefault(child.key, []).append(child)
    for name in ("s:schema", "fl:file", "rs:data"):
        if len(found.get(name, [])) != 1:
            report.fail(path, "the document needs exactly one %s section" % name)
    for name in ("fl:file", "rs:data"):
        for section in found.get(name, []):
            if section.children or section.text.strip() or section.attributes:
                report.fail("%s:%d" % (path, section.line), "%s must be empty in the field definitions" % name)
    schemas = found.get("s:schema", [])
    return schemas[0] if schemas else None


def check_field(where, field, report):
    for attribute in field.attributes:
        if attribute not in FIELD_ATTRIBUTES:
            report.fail(where, "unknown attribute %s" % attribute)
    if not field.get("a:c"):
        report.fail(where, "no caption (a:c)")
    elif not gbk_ok(field.get("a:c")):
        report.fail(where, "caption has characters outside GBK")
    data_type = field.get("a:type")
    if data_type not in DATA_TYPES:
        report.fail(where, "a:type %r is not one of %s" % (data_type, ", ".join(sorted(DATA_TYPES))))
    length = field.get("a:len")
    if not length.isdigit() or int(length) < 1:
        report.fail(where, "a:len %r is not a positive number" % length)
    elif data_type == "atdat" and int(length) != 8:
        report.fail(where, "a date field holds 8 characters, a:len is %s" % length)
    if data_type == "atcod" and not field.get("a:cod"):
        report.fail(where, "a code field names no code table (a:cod)")
    if data_type == "atcod" and field.get("a:clk").lower() != "tcodetree":
        report.fail(where, "a code field opens the code picker (a:clk TCodeTree)")
    editor = field.get("a:clk")
    if editor and editor.lower() not in REGISTERED_EDITORS:
        report.fail(where, "a:clk %r is no registered editor" % editor)
    binding = field.get("a:obj")
    if binding:
        control, bar, flag = binding.partition("|")
        if not control or not bar or flag not in ("0", "1"):
            report.fail(where, "a:obj %r is not control|flag with flag 0 or 1" % binding)
        elif data_type == "atcod" and flag != "1":
            report.fail(where, "a code field's control takes its value from the picker only (flag 1)")


def check_schema(path, schema, tables, report):
    """Checks sets and fields; returns {set code: {field name: element}}."""
    sets = {}
    controls = {}
    for table in schema.children:
        set_code = table.get("id")
        where = "%s:%d %s" % (path, table.line, set_code or "s:Table")
        if table.key != "s:table" or not set_code:
            report.fail(where, "every child of s:Schema is an s:Table with an id")
            continue
        if set_code.upper() in (code.upper() for code in sets):
            report.fail(where, "set %s is declared twice" % set_code)
        for attribute in table.attributes:
            if attribute not in TABLE_ATTRIBUTES:
                report.fail(where, "unknown attribute %s" % attribute)
        order = table.get("a:order")
        if not order.lower().startswith(" order by "):
            report.fail(where, "a:order must begin with a blank and \"order by\" (it is appended verbatim)")
        fields = {}
        for field in table.children:
            name = field.get("a:n")
            field_where = "%s:%d %s.%s" % (path, field.line, set_code, name or "?")
            if not name:
                report.fail(field_where, "field without a name (a:n)")
                continue
            if name.upper() in (known.upper() for known in fields):
                report.fail(field_where, "field declared twice")
            fields[name] = field
            check_field(field_where, field, report)
            table_name = field.get("a:cod")
            if table_name and table_name != ORGANISATION_TABLE and table_name.upper() not in tables:
                report.fail(field_where, "code table %s is not in the code table file" % table_name)
            control = field.get("a:obj").partition("|")[0]
            if control:
                if control.upper() in controls:
                    report.fail(field_where, "control %s is bound already to %s" % (control, controls[control.upper()]))
                controls[control.upper()] = "%s.%s" % (set_code, name)
        sets[set_code] = fields
    return sets


def field_of(sets, set_code, name):
    for field_name, field in sets.get(set_code, {}).items():
        if field_name.upper() == name.upper():
            return field
    return None


def check_program_needs(path, sets, tables, report):
    """Checks that the sets, keys, fields, tables, codes, editors and controls the program uses exist."""
    for set_code in PERSON_SETS + ["B01"]:
        if set_code not in sets:
            report.fail(path, "set %s is missing" % set_code)
    for set_code in PERSON_SETS:
        keys = ["A0000"] + ([ROW_KEYS[set_code]] if set_code in ROW_KEYS else [])
        for key in keys:
            field = field_of(sets, set_code, key)
            if field is None:
                report.fail(path, "set %s lacks its key field %s" % (set_code, key))
            elif field.get("a:len") != "36":
                report.fail(path, "key %s.%s holds a 36-character identifier" % (set_code, key))
    for key in ORGANISATION_KEYS:
        if field_of(sets, "B01", key) is None:
            report.fail(path, "set B01 lacks its key field %s" % key)
    for set_code, names in NAMED_FIELDS.items():
        for name in names.split():
            if field_of(sets, set_code, name) is None:
                report.fail(path, "set %s lacks field %s" % (set_code, name))
    photo = field_of(sets, "A57", "A5701")
    if photo is not None and photo.get("a:type") != "atblb":
        report.fail(path, "the photo A57.A5701 is binary (atblb)")
    for (set_code, name), table_name in FIXED_TABLES.items():
        field = field_of(sets, set_code, name)
        if field is not None and field.get("a:cod") != table_name:
            report.fail(path, "%s.%s uses code table %s" % (set_code, name, table_name))
    for (set_code, name), codes in RULE_CODES.items():
        field = field_of(sets, set_code, name)
        if field is None:
            continue
        table = tables.get(field.get("a:cod").upper())
        if table is None:
            report.fail(path, "%s.%s has no code table" % (set_code, name))
            continue
        for code, caption in codes.items():
            node = table.get(code.upper())
            if node is None:
                report.fail(path, "code table %s of %s.%s lacks code %s" % (field.get("a:cod"), set_code, name, code))
            elif caption is not None and node[1] != caption:
                report.fail(path, "code %s of table %s reads %r, the program shows %r"
                            % (code, field.get("a:cod"), node[1], caption))
            elif node[2] != "1":
                report.fail(path, "code %s of table %s cannot be picked" % (code, field.get("a:cod")))
    check_reward_codes(path, sets, tables, report)
    check_lengths(path, sets, tables, report)
    for (set_code, name), editor in FIELD_EDITORS.items():
        field = field_of(sets, set_code, name)
        if field is not None and field.get("a:clk") != editor:
            report.fail(path, "%s.%s opens the editor %s" % (set_code, name, editor))
        if field is not None and not field.get("a:obj"):
            report.fail(path, "%s.%s opens its editor from a bound control, it needs a:obj" % (set_code, name))
    for set_code, names in DIALOG_FIELDS.items():
        for name in names.split():
            field = field_of(sets, set_code, name)
            if field is not None and field.get("a:obj").partition("|")[0] != "btn_" + name:
                report.fail(path, "%s.%s is shown by the control btn_%s" % (set_code, name, name))


def check_lengths(path, sets, tables, report):
    """Every code of a field's table fits the field; every caption fits the fields that hold captions."""
    for set_code, fields in sets.items():
        for name, field in fields.items():
            table = tables.get(field.get("a:cod").upper())
            length = field.get("a:len")
            if table is None or not length.isdigit():
                continue
            if field.get("a:type") == "atcod":
                longest = max(gbk_length(code) for code in table)
                what = "code"
            else:
                longest = max(gbk_length(caption) for sup, caption, choose in table.values())
                what = "caption"
            if longest > int(length):
                report.fail(path, "%s.%s (a:len %s) cannot hold a %s of %d bytes of table %s"
                            % (set_code, name, length, what, longest, field.get("a:cod")))
    for (set_code, name), (code_set, code_name) in CAPTION_FIELDS.items():
        field = field_of(sets, set_code, name)
        code_field = field_of(sets, code_set, code_name)
        if field is None or code_field is None or not field.get("a:len").isdigit():
            continue
        table = tables.get(code_field.get("a:cod").upper())
        if table is None:
            continue
        longest = max(gbk_length(caption) for sup, caption, choose in table.values())
        if longest > int(field.get("a:len")):
            report.fail(path, "%s.%s (a:len %s) cannot hold a caption of %d bytes of table %s"
                        % (set_code, name, field.get("a:len"), longest, code_field.get("a:cod")))


def check_reward_codes(path, sets, tables, report):
    field = field_of(sets, *REWARD_FIELD)
    table = tables.get(field.get("a:cod").upper()) if field is not None else None
    if table is None:
        return
    kinds = set()
    for code, (sup, caption, choose) in table.items():
        if not (code.startswith("01") or code.startswith("02")):
            report.fail(path, "reward or punishment code %s begins neither with 01 nor with 02" % code)
        elif choose == "1":
            kinds.add(code[:2])
    if kinds != {"01", "02"}:
        report.fail(path, "the reward and punishment table needs selectable rewards (01) and punishments (02)")


def check_field_definitions(path, tables, report):
    with open(path, "rb") as stream:
        head = stream.read(100)
    if not re.match(rb'<\?xml version="1\.0" encoding="UTF-8"\?>', head):
        report.fail(path, 'the file must begin with <?xml version="1.0" encoding="UTF-8"?>')
    try:
        declaration, root = parse_document(path)
    except (xml.parsers.expat.ExpatError, ValueError) as error:
        report.fail(path, "cannot be read as XML: %s" % error)
        return None
    schema = check_sections(path, root, report)
    if schema is None:
        return None
    sets = check_schema(path, schema, tables, report)
    check_program_needs(path, sets, tables, report)
    return sets


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ini", default=os.path.join(ROOT, "data", "encode.ini"))
    parser.add_argument("--xml", default=os.path.join(ROOT, "data", "xxvq.xml"))
    arguments = parser.parse_args()
    report = Report()
    tables = check_code_tables(arguments.ini, report)
    sets = check_field_definitions(arguments.xml, tables, report)
    for failure in report.failures:
        print("FAIL " + failure)
    if report.failures:
        print("%d failures" % len(report.failures))
        return 1
    used = {field.get("a:cod").upper() for fields in sets.values() for field in fields.values()}
    unused = sorted(name for name in tables if name not in used)
    field_count = sum(len(fields) for fields in sets.values())
    print("%d code tables (%d nodes), %d sets, %d fields: all checks passed"
          % (len(tables), sum(len(nodes) for nodes in tables.values()), len(sets), field_count))
    if unused:
        print("code tables no field uses: " + ", ".join(unused))
    return 0


if __name__ == "__main__":
    sys.exit(main())
