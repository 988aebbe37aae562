#!/usr/bin/python3
"""Compares `zotool xlsdump` with an independent reader (xlrd) on workbooks.

usage: xlrd_oracle.py ZOTOOL BOOK.xls...
Texts must match exactly; numbers must parse to xlrd's value within the
precision of Excel's General format; merged ranges spread their top-left text.
"""
import subprocess
import sys

import xlrd


def col_name(col):
    name = ""
    col += 1
    while col:
        col, rem = divmod(col - 1, 26)
        name = chr(ord("A") + rem) + name
    return name


def unescape(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def expected(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        cells = {}
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT and cell.value == "":
                    continue
                cells[(r, c)] = cell
        for r1, r2, c1, c2 in sheet.merged_cells:
            top = cells.get((r1, c1))
            for r in range(r1, r2):
                for c in range(c1, c2):
                    if top is None:
                        cells.pop((r, c), None)
                    else:
                        cells[(r, c)] = top
        sheets.append((sheet.name, cells))
    return sheets


def matches(cell, text):
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return text == cell.value
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return text == ("TRUE" if cell.value else "FALSE")
    if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        value = float(text)
        return abs(value - cell.value) <= 1e-5 * max(1.0, abs(cell.value))
    return text == xlrd.error_text_from_code.get(cell.value)


def check(zotool, path):
    out = subprocess.run([zotool, "xlsdump", path], capture_output=True, check=True, text=True).stdout
    lines = out.splitlines()
    got, current = [], None
    for line in lines[:-1]:
        if line.startswith("sheet "):
            current = (unescape(line[6:]), [])
            got.append(current)
        else:
            ref, _, text = line.partition(" ")
            current[1].append((ref, unescape(text)))
    want = expected(path)
    problems = []
    if lines[-1] != "sheets=%d" % len(want):
        problems.append("last line %r for %d sheets" % (lines[-1], len(want)))
    if [n for n, _ in got] != [n for n, _ in want]:
        problems.append("sheet names %r, xlrd %r" % ([n for n, _ in got], [n for n, _ in want]))
    for (name, cells), (_, wcells) in zip(got, want):
        order = sorted(wcells)
        refs = ["%s%d" % (col_name(c), r + 1) for r, c in order]
        if [ref for ref, _ in cells] != refs:
            problems.append("%s: cells %r, xlrd %r" % (name, [ref for ref, _ in cells][:20], refs[:20]))
            continue
        for (ref, text), key in zip(cells, order):
            if not matches(wcells[key], text):
                problems.append("%s!%s: %r, xlrd %r" % (name, ref, text[:80], wcells[key].value))
    return problems


def main():
    zotool, books = sys.argv[1], sys.argv[2:]
    failed = False
    for path in books:
        for problem in check(zotool, path):
            print("%s: %s" % (path, problem))
            failed = True
    print("mismatch" if failed else "ok")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
