#!/usr/bin/env python3
"""Reads the time-series export's files back with outside readers (xlrd,
dbfread, python-docx): two title rows over the banded table, the rows'
values in their units, nulls empty, unique dBase field names."""
import os
import sys

import dbfread
import docx
import xlrd


def check(cond, msg):
    if not cond:
        print("FAIL:", msg)
        sys.exit(1)


def check_tour(path):
    """The workbook the running program wrote of the page's query."""
    sh = xlrd.open_workbook(path).sheet_by_index(0)
    rows = [sh.row_values(r) for r in range(sh.nrows)]
    captions = [str(r[0]) for r in rows]
    check(any(c.startswith("营业收入(") for c in captions), "the first row %r" % captions)
    check(any(c.startswith("净利润(") for c in captions), "the second row %r" % captions)
    row = next(r for r in rows if str(r[0]).startswith("营业收入("))
    check(any(isinstance(v, float) for v in row[1:]), "figures in the row %r" % row)
    check(any("数据来源" in c for c in captions), "the source line")


def main():
    if sys.argv[1] == "--tour":
        check_tour(sys.argv[2])
        print("ok")
        return
    folder = sys.argv[1]
    for name in ("ts-ole.xls", "ts-table.xls"):
        sh = xlrd.open_workbook(os.path.join(folder, name)).sheet_by_index(0)
        rows = [sh.row_values(r) for r in range(sh.nrows)]
        band = next(i for i, r in enumerate(rows) if "20101231" in [str(c) for c in r])
        titles = rows[band + 1]
        check(titles.count("浦发银行") == 2 and titles.count("平安银行") == 2, name + ": column titles %r" % titles)
        data = rows[band + 2]
        check(str(data[0]).startswith("营业收入("), name + ": the row caption %r" % data[0])
        check(abs(data[1] - 12345.6789) < 1e-6, name + ": a 10K row divided by 10000")
        check(rows[band + 3][1] in ("", None), name + ": a null stays empty")
        check(any("数据来源" in str(r[0]) for r in rows[band + 4:]), name + ": the source line")
    table = dbfread.DBF(os.path.join(folder, "ts.DBF"), encoding="gbk")
    names = [f.name for f in table.fields]
    check(len(names) == len(set(names)) == 5, "unique dBase names %r" % names)
    check(all(len(n.encode("gbk")) <= 10 for n in names), "names of 10 bytes")
    records = list(table)
    check(len(records) == 2 and records[1][names[1]] is None, "records and the null")
    d = docx.Document(os.path.join(folder, "ts.docx"))
    t = d.tables[0]
    check(len(t.rows) == 4 and len(t.columns) == 5, "document table %dx%d" % (len(t.rows), len(t.columns)))
    check(t.cell(2, 1).text == "12,345.68", "document value %r" % t.cell(2, 1).text)
    with open(os.path.join(folder, "ts-clipboard.txt"), "rb") as f:
        lines = f.read().decode("utf-8").split("\r\n")
    check(len(lines) == 2 + 2 + 1, "clipboard: two title lines, two records, the source")
    check(all(l.count("\t") == 4 for l in lines[:4]), "clipboard: five cells a line")
    check(lines[-1] == "数据来源:Zelm资讯", "clipboard: the source last")
    print("ok")


if __name__ == "__main__":
    main()
