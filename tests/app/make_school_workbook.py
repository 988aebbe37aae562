#!/usr/bin/python3
"""Writes the school workbook of the end-to-end test with an Excel writer that is not the
program's own (python3-xlwt), as a school's secretary would hand it over: one overall plan
of 6 classes in 2 grades and 8 subjects with merged header cells, and a notes sheet.

    /usr/bin/python3 tests/app/make_school_workbook.py tests/app/fixtures

The file name tells the wizard the school kind, the periods and the rest days."""
import os
import sys

import xlwt

SUBJECTS = ["语文", "数学", "英语", "物理", "历史", "地理", "体育", "音乐"]
# Weekly lessons per grade.
COUNTS = {
    "初一": {"语文": 6, "数学": 6, "英语": 5, "物理": 0, "历史": 2, "地理": 2, "体育": 3, "音乐": 1},
    "初二": {"语文": 6, "数学": 5, "英语": 5, "物理": 3, "历史": 2, "地理": 2, "体育": 3, "音乐": 1},
}
CLASSES = [("初一1班", "初一"), ("初一2班", "初一"), ("初一3班", "初一"),
           ("初二1班", "初二"), ("初二2班", "初二"), ("初二3班", "初二")]
# Teachers per subject and class (index into CLASSES).
TEACHERS = {
    "语文": ["王芳", "王芳", "李静", "李静", "张伟", "张伟"],
    "数学": ["刘洋", "刘洋", "陈军", "陈军", "杨敏", "杨敏"],
    "英语": ["赵丽", "赵丽", "赵丽", "黄磊", "黄磊", "黄磊"],
    "物理": ["", "", "", "周强", "周强", "周强"],
    "历史": ["吴霞"] * 6,
    "地理": ["徐涛"] * 6,
    "体育": ["孙鹏", "孙鹏", "孙鹏", "马超", "马超", "马超"],
    "音乐": ["朱琳"] * 6,
}
HEAD_TEACHERS = ["王芳", "刘洋", "李静", "陈军", "张伟", "黄磊"]


def main(folder):
    book = xlwt.Workbook(encoding="utf-8")
    plan = book.add_sheet("总体规划")
    head = xlwt.easyxf("font: bold on; align: horiz center, vert center")
    col = 0
    for title in ("班级", "年级", "班主任"):
        plan.write_merge(0, 1, col, col, title, head)
        col += 1
    subject_col = {}
    for s in SUBJECTS:
        plan.write_merge(0, 0, col, col + 1, s, head)
        plan.write(1, col, "正", head)
        plan.write(1, col + 1, "教师", head)
        subject_col[s] = col
        col += 2
    for r, (name, grade) in enumerate(CLASSES, start=2):
        plan.write(r, 0, name)
        plan.write(r, 1, grade)
        plan.write(r, 2, HEAD_TEACHERS[r - 2])
        for s in SUBJECTS:
            n = COUNTS[grade][s]
            c = subject_col[s]
            if n:
                plan.write(r, c, n)  # a number cell, as Excel keeps typed counts
                plan.write(r, c + 1, TEACHERS[s][r - 2])
    notes = book.add_sheet("说明")
    notes.write(0, 0, "本学期课程安排，教务处")
    book.save(os.path.join(folder, "初中上4下3周六周日双休.xls"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
