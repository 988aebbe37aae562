#!/usr/bin/python3
"""Checks `zotool export` workbooks with an independent reader (xlrd).

usage: export_acceptance.py ZOTOOL FIXTURES WORKDIR CASE
CASE: ordinary, labels, adjusted, refused or large (cases run apart, in parallel).

FIXTURES holds arranged-7x8.jsz (7 days of 8 periods, Sunday's daytime a rest time)
and adjusted-7x8.jsz (a temporary adjustment of it that took off three self-study
lessons of two classes). WORKDIR is emptied and receives the workbooks.
"""
import json
import os
import shutil
import subprocess
import sys
import zlib

import xlrd

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform"))
import xlrd_oracle  # noqa: E402

D, N = 7, 8
IDS = ["1", "2", "3", "4", "5", "6", "7", "晚"]
REST = [(6, p) for p in range(7)]  # Sunday's daytime
THIN, MEDIUM, THICK = 1, 2, 5

problems = []


def check(cond, what):
    if not cond:
        problems.append(what)
    return cond


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True)


def export(zotool, task, out, *extra):
    r = run(zotool, "export", task, out, *extra)
    lines = r.stdout.splitlines()
    return r, (lines[-1] if lines else "")


def xf_at(book, sheet, row, col):
    return book.xf_list[sheet.cell_xf_index(row, col)]


def font_at(book, sheet, row, col):
    return book.font_list[xf_at(book, sheet, row, col).font_index]


def width(sheet, col):
    info = sheet.colinfo_map.get(col)
    return info.width if info else None


def empty(sheet, row, col):
    return row >= sheet.nrows or col >= sheet.ncols or sheet.cell_type(row, col) == xlrd.XL_CELL_EMPTY


def text(sheet, row, col):
    return "" if empty(sheet, row, col) else sheet.cell_value(row, col)


def check_master(book, index, col_width, count):
    s = book.sheet_by_index(index)
    name = s.name
    check((0, 1, 1, D * N + 2) in s.merged_cells, "%s: title not merged over columns 1..D*N+1" % name)
    check(text(s, 0, 1).startswith("Zo"), "%s: title %r does not start with Zo" % (name, text(s, 0, 1)))
    font = font_at(book, s, 0, 1)
    check(font.name == "楷体" and font.height == 400 and font.bold, "%s: title font %s %d" % (name, font.name, font.height))
    for col in range(1, D * N + 2):
        xf = xf_at(book, s, 0, col)
        b = xf.border
        if not check(b.top_line_style == MEDIUM and b.bottom_line_style == THIN and
                     xf.alignment.hor_align == 2 and xf.alignment.vert_align == 1,
                     "%s: title cell %d: borders %d/%d" % (name, col, b.top_line_style, b.bottom_line_style)):
            break
    for d in range(D):
        check((1, 2, d * N + 2, d * N + N + 2) in s.merged_cells, "%s: day %d header not merged" % (name, d))
        check(text(s, 1, d * N + 2) != "", "%s: day %d has no title" % (name, d))
        for p in range(N):
            col = d * N + p + 2
            check(text(s, 2, col) == IDS[p], "%s: period id at column %d is %r" % (name, col, text(s, 2, col)))
            check(width(s, col) == col_width * 256, "%s: column %d width %s" % (name, col, width(s, col)))
    check(s.nrows == count + 3, "%s: %d rows for %d entities" % (name, s.nrows, count))
    for k in range(count):
        row = k + 3
        check(text(s, row, 1) != "", "%s: no name in row %d" % (name, row))
        for d, p in REST:
            check(empty(s, row, d * N + p + 2), "%s: rest cell (%d,%d) of row %d holds something" % (name, d, p, row))
    # A lesson cell is centred and wrapped, as its column.
    xf = xf_at(book, s, 3, 2)
    check(xf.alignment.text_wrapped == 1 and xf.alignment.hor_align == 2, "%s: cell format not wrapped/centred" % name)
    return s


def check_individual(book, index, names, labels):
    s = book.sheet_by_index(index)
    first_day = 3 if labels else 2
    check(width(s, 1) == 4 * 256, "%s: column 1 width %s" % (s.name, width(s, 1)))
    for d in range(D):
        check(width(s, first_day + d) == 12 * 256, "%s: day column %d width" % (s.name, d))
    for k, name in enumerate(names):
        b = k * (N + 3)
        check((b, b + 1, 1, D + first_day) in s.merged_cells, "%s: block %d title not merged" % (s.name, k))
        check(text(s, b, 1) == name + "课表", "%s: block %d title %r" % (s.name, k, text(s, b, 1)))
        font = font_at(book, s, b, 1)
        check(font.name == "楷体" and font.height == 320 and font.bold, "%s: block %d title font" % (s.name, k))
        for p in range(N):
            check(text(s, b + p + 2, 1) == IDS[p], "%s: block %d period %d id" % (s.name, k, p))
        for d in range(D):
            check(text(s, b + 1, first_day + d) != "", "%s: block %d day %d header" % (s.name, k, d))
        for d, p in REST:
            check(empty(s, b + p + 2, first_day + d), "%s: block %d rest cell (%d,%d)" % (s.name, k, d, p))
        if k + 1 < len(names):
            check(all(empty(s, b + N + 2, c) for c in range(s.ncols)), "%s: row %d not empty" % (s.name, b + N + 2))
    return s


def ordinary(zotool, fixtures, work):
    out = os.path.join(work, "arranged.xls")
    r, last = export(zotool, os.path.join(fixtures, "arranged-7x8.jsz"), out)
    if not check(r.returncode == 0 and last == "sheets=6", "export: exit %d, %r %s" % (r.returncode, last, r.stderr)):
        return []
    book = xlrd.open_workbook(out, formatting_info=True)
    check(book.biff_version == 80, "biff_version %s" % book.biff_version)
    check(book.sheet_names() == ["班级总课表(简)", "班级总课表(详)", "各班级分课表",
                                 "教师总课表(简)", "教师总课表(详)", "各教师分课表"], "names %r" % book.sheet_names())
    bans = check_master(book, 0, 3, 7)
    check_master(book, 1, 7, 7)
    teachers = check_master(book, 3, 3, 16)
    check_master(book, 4, 6, 16)
    ban_names = [bans.cell_value(k + 3, 1) for k in range(7)]
    s2 = check_individual(book, 2, ban_names, False)
    check_individual(book, 5, [teachers.cell_value(k + 3, 1) for k in range(16)], False)
    # The class with index 2: title at row 22 over columns 1..D+1, periods in rows 24-31, row 32 empty.
    check((22, 23, 1, D + 2) in s2.merged_cells, "class 2 title not at row 22")
    check([text(s2, r, 1) for r in range(24, 32)] == IDS, "class 2 period ids not in rows 24-31")
    check(all(empty(s2, 32, c) for c in range(s2.ncols)), "row 32 not empty")
    check(any(text(bans, k + 3, 6 * N + 7 + 2) for k in range(7)), "Sunday evening holds no lesson")
    return [out]


def with_labels(zotool, fixtures, work):
    with open(os.path.join(fixtures, "arranged-7x8.jsz"), "rb") as f:
        doc = json.loads(zlib.decompress(f.read()).decode("utf-16"))
    labels = ["08:00-08:45", "08:55-09:40", "10:00-10:45", "10:55-11:40", "14:00-14:45"]
    doc["SS节次起止时间标签"] = ",".join(labels)
    task = os.path.join(work, "labels.json")
    with open(task, "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=2)
    out = os.path.join(work, "labels.xls")
    r, last = export(zotool, task, out)
    if not check(r.returncode == 0 and last == "sheets=6", "labels export: %r %s" % (last, r.stderr)):
        return []
    book = xlrd.open_workbook(out, formatting_info=True)
    names = [book.sheet_by_index(0).cell_value(k + 3, 1) for k in range(7)]
    s = check_individual(book, 2, names, True)
    check_individual(book, 5, [book.sheet_by_index(3).cell_value(k + 3, 1) for k in range(16)], True)
    check(width(s, 2) == 8 * 256, "label column width %s" % width(s, 2))
    for k in range(7):
        b = k * (N + 3)
        check([text(s, b + p + 2, 2) for p in range(N)] == labels + ["", "", ""],
              "block %d labels %r" % (k, [text(s, b + p + 2, 2) for p in range(N)]))
        check(font_at(book, s, b + 2, 2).height == 140, "label font size")
        check(empty(s, b + 1, 2), "block %d: day header in the label column" % k)
    return [out]


def adjusted(zotool, fixtures, work):
    out = os.path.join(work, "adjusted.xls")
    r, last = export(zotool, os.path.join(fixtures, "adjusted-7x8.jsz"), out,
                     "--permanent", os.path.join(fixtures, "arranged-7x8.jsz"))
    if not check(r.returncode == 0 and last == "sheets=8", "adjusted export: %r %s" % (last, r.stderr)):
        return []
    book = xlrd.open_workbook(out, formatting_info=True)
    names = book.sheet_names()
    check(len(names) == 8 and all(n.endswith("(调整后)") for n in names[:6]) and
          names[6:] == ["班级调课记录", "教师调课记录"], "adjusted names %r" % names)
    teachers = book.sheet_by_index(7)
    check(teachers.nrows == 0, "教师调课记录 holds cells")
    check([width(teachers, c) for c in (1, 2, 3)] == [20 * 256, 40 * 256, 40 * 256], "教师调课记录 column widths")
    s = book.sheet_by_index(6)
    row, blocks = 0, 0
    while row < s.nrows:
        check(text(s, row, 1).endswith("调课记录") and (row, row + 1, 1, 4) in s.merged_cells,
              "block title at row %d: %r" % (row, text(s, row, 1)))
        check([text(s, row + 1, c) for c in (1, 2, 3)] == ["调课时间", "原上课(调整前)", "改上课(调整后)"],
              "header at row %d" % (row + 1))
        m = 0
        while row + 2 + m < s.nrows and text(s, row + 2 + m, 1):
            m += 1
        check(m > 0, "block at row %d lists nothing" % row)
        top, bottom = row + 1, row + 1 + m
        for r_ in range(top, bottom + 1):
            check(xf_at(book, s, r_, 1).border.left_line_style == THICK, "row %d: no thick left edge" % r_)
            check(xf_at(book, s, r_, 3).border.right_line_style == THICK, "row %d: no thick right edge" % r_)
        for c in (1, 2, 3):
            check(xf_at(book, s, top, c).border.top_line_style == THICK, "block %d: no thick top edge" % blocks)
            check(xf_at(book, s, bottom, c).border.bottom_line_style == THICK, "block %d: no thick bottom" % blocks)
        blocks += 1
        row = bottom + 2
    check(blocks == 2, "%d change blocks, expected 2" % blocks)
    return [out]


def refused(zotool, fixtures, work):
    # D*N + 2 = 14 * 19 + 2 = 268 columns.
    task = os.path.join(work, "wide.json")
    r = run(zotool, "gen", "--classes", "2", "--teachers", "3", "--days", "14", "--periods", "0,10,9,0", task)
    check(r.returncode == 0, "gen wide: %s" % r.stderr)
    folder = os.path.join(work, "wide")
    os.mkdir(folder)
    target = os.path.join(folder, "old.xls")
    with open(target, "wb") as f:
        f.write(b"older workbook")
    r, _ = export(zotool, task, target)
    check(r.returncode != 0 and r.stderr.startswith("zotool export: ") and "256" in r.stderr,
          "too wide: exit %d, %r" % (r.returncode, r.stderr))
    with open(target, "rb") as f:
        check(f.read() == b"older workbook", "too wide: the older file was changed")
    check(os.listdir(folder) == ["old.xls"], "too wide: files left %r" % os.listdir(folder))

    # A folder the user cannot write to (root writes anywhere but into /proc).
    if os.geteuid() == 0:
        locked, target = None, "/proc/zo-export-check.xls"
    else:
        locked = os.path.join(work, "locked")
        os.mkdir(locked)
        os.chmod(locked, 0o555)
        target = os.path.join(locked, "o.xls")
    r, _ = export(zotool, os.path.join(fixtures, "arranged-7x8.jsz"), target)
    check(r.returncode != 0 and r.stderr.startswith("zotool export: ") and os.path.basename(target) in r.stderr,
          "read-only folder: exit %d, %r" % (r.returncode, r.stderr))
    check(not os.path.exists(target), "read-only folder: a file was left")
    if locked:
        check(os.listdir(locked) == [], "read-only folder: files left")
        os.chmod(locked, 0o755)


def large(zotool, work):
    # A school with enough teachers for the shared strings to continue over several records.
    task = os.path.join(work, "large.json")
    r = run(zotool, "gen", "--classes", "6", "--teachers", "500", "--days", "5", "--periods", "0,4,4,0", task)
    if not check(r.returncode == 0, "gen large: %s" % r.stderr):
        return []
    out = os.path.join(work, "large.xls")
    r, last = export(zotool, task, out)
    check(r.returncode == 0 and last == "sheets=6", "large export: %r %s" % (last, r.stderr))
    return [out] if r.returncode == 0 else []


def main():
    zotool, fixtures, work, case = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    cases = {
        "ordinary": lambda: ordinary(zotool, fixtures, work),
        "labels": lambda: with_labels(zotool, fixtures, work),
        "adjusted": lambda: adjusted(zotool, fixtures, work),
        "refused": lambda: refused(zotool, fixtures, work) or [],
        "large": lambda: large(zotool, work),
    }
    # Every workbook written also reads the same through zotool xlsdump and xlrd.
    for path in cases[case]():
        for problem in xlrd_oracle.check(zotool, path):
            problems.append("%s: %s" % (os.path.basename(path), problem))
    for p in problems:
        print(p)
    print("mismatch" if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
