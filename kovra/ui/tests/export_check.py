#!/usr/bin/env python3
"""Reads the economic database's export files back with outside readers
(xlrd, dbfread, python-docx) and checks what a user opening them would see."""
import datetime
import os
import sys
import zipfile

import dbfread
import docx
import xlrd


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def check(cond, msg):
    if not cond:
        fail(msg)


def fmt(book, sheet, r, c):
    xf = book.xf_list[sheet.cell_xf_index(r, c)]
    return book.format_map[xf.format_key].format_str


def font(book, sheet, r, c):
    return book.font_list[book.xf_list[sheet.cell_xf_index(r, c)].font_index]


def day(d):
    return (datetime.date(*d) - datetime.date(1899, 12, 30)).days


def check_table(folder):
    book = xlrd.open_workbook(os.path.join(folder, "table.xls"), formatting_info=True)
    sh = book.sheet_by_index(0)
    check(sh.cell_value(0, 0) == "指标名称", "title of the date column")
    check(sh.cell_value(0, 1) == "CPI series" and sh.cell_value(1, 1) == "%", "title lines of CPI")
    check(sh.cell_value(2, 0) == day((2010, 1, 31)), "first date")
    check(fmt(book, sh, 2, 0) == "yyyy-mm;@", "date format: " + fmt(book, sh, 2, 0))
    check(abs(sh.cell_value(2, 1) - 100.1235) < 1e-9, "January's value")
    check(fmt(book, sh, 2, 1) == "###,###,###,###,##0.00_ ", "fixed format: " + fmt(book, sh, 2, 1))
    for r, what in ((3, "missing"), (4, "beyond 1E30")):
        check(sh.cell_type(r, 1) in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK), what + " stays empty")
    check(sh.cell_type(2, 2) in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK), "no quarterly value in January")
    check(sh.cell_value(4, 2) == 1234.5, "first quarter in March")
    check(fmt(book, sh, 4, 2) == "0.000E+00", "scientific format: " + fmt(book, sh, 4, 2))
    last = sh.nrows - 1
    check(sh.cell_value(last, 0) == "数据来源:Zelm资讯", "the source line last")
    check(last == 2 + 12 + 1, "one blank row before the source")
    check(font(book, sh, last, 0).colour_index == 10, "the source in red")
    check(os.path.getsize(os.path.join(folder, "table.png")) > 0, "the graph beside the workbook")


def check_dates(folder):
    book = xlrd.open_workbook(os.path.join(folder, "dates.xls"), formatting_info=True)
    sh = book.sheet_by_index(0)
    check(sh.cell_value(0, 0) == "指标名称", "dates layout: first header")
    check(sh.cell_value(0, 1) == day((2010, 1, 31)), "dates layout: first date header")
    check(fmt(book, sh, 0, 1) == "yyyy-mm;@", "dates layout: header date format")
    check(sh.cell_value(1, 0) == "CPI series", "dates layout: series row")
    check(fmt(book, sh, 1, 1) == "###,###,###,###,##0.00_ ", "dates layout: CPI format")
    check(fmt(book, sh, 2, 3) == "0.000E+00", "dates layout: GDP format")
    check(sh.cell_value(sh.nrows - 1, 0) == "数据来源:Zelm资讯", "dates layout: source")


def check_date_formats(folder):
    for name, wanted in (("yearly.xls", "yyyy;@"), ("weekly.xls", "[$-409]dd-mmm yyyy;@")):
        book = xlrd.open_workbook(os.path.join(folder, name), formatting_info=True)
        sh = book.sheet_by_index(0)
        check(fmt(book, sh, 1, 0) == wanted, name + ": " + fmt(book, sh, 1, 0))
    sh = xlrd.open_workbook(os.path.join(folder, "weekly.xls")).sheet_by_index(0)
    check(sh.cell_value(sh.nrows - 1, 0) == "Source:Zelm", "English source line")


def check_dbf(folder):
    table = dbfread.DBF(os.path.join(folder, "series.DBF"), encoding="gbk")
    fields = [(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
    check(fields == [("Date", "C", 12, 0), ("CPI", "N", 16, 4), ("GDP", "N", 16, 4)], "dbf fields %r" % fields)
    records = list(table)
    check(len(records) == 12, "one record per date: %d" % len(records))
    check(records[0]["Date"] == "2010-01" and abs(records[0]["CPI"] - 100.1235) < 1e-9, "first record")
    check(records[0]["GDP"] is None and records[2]["GDP"] == 1234.5, "quarterly values in quarter ends")
    check(records[1]["CPI"] is None, "a missing value is blank")


def check_docx(folder):
    path = os.path.join(folder, "table.docx")
    d = docx.Document(path)
    section = d.sections[0]
    check(section.orientation == docx.enum.section.WD_ORIENT.LANDSCAPE, "six grid columns: landscape")
    check(len(d.tables) == 1, "one table")
    t = d.tables[0]
    check(len(t.rows) == 13 and len(t.columns) == 5, "table size %dx%d" % (len(t.rows), len(t.columns)))
    check(t.cell(0, 1).text == "CPI series" and t.cell(1, 1).text == "100.12", "table cells")
    check(len(d.inline_shapes) == 1, "one picture")
    with zipfile.ZipFile(path) as z:
        check(any(n.startswith("word/media/") for n in z.namelist()), "the picture's part")
    source = d.paragraphs[-1]
    run = source.runs[0]
    check(source.text == "数据来源:Zelm资讯", "source paragraph")
    check(run.bold and run.font.size.pt == 12 and str(run.font.color.rgb) == "FF0000", "source red bold 12")


def check_clipboard(folder):
    with open(os.path.join(folder, "clipboard.txt"), "rb") as f:
        text = f.read().decode("utf-8")
    lines = text.split("\r\n")
    check(len(lines) == 3, "two lines and the source")
    check(all(len(l.split("\t")) == 2 for l in lines[:2]), "two cells a line")
    check(lines[2] == "Source:Zelm", "source without a line end")


def check_tour(path, series):
    """The workbook the running program wrote of its grid's one series."""
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    check(sh.cell_value(0, 0) == "指标名称" and sh.cell_value(0, 1) == series, "titles %r" % sh.row_values(0))
    check(sh.nrows > 4, "data rows")
    # Title lines (the series' properties among them) come before the data.
    first = next((r for r in range(1, sh.nrows) if sh.cell_type(r, 0) in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE)), 0)
    check(first > 0, "a date in a data row")
    # The series' frequency picks the date format: days, months or years.
    check(fmt(book, sh, first, 0) in ("yyyy-mm-dd;@", "yyyy-mm;@", "yyyy;@"), "date format: " + fmt(book, sh, first, 0))
    check(sh.cell_type(first, 1) == xlrd.XL_CELL_NUMBER, "a value in the first data row")
    last = sh.nrows - 1
    check(sh.cell_value(last, 0) == "数据来源:Zelm资讯", "the source line last")
    check(font(book, sh, last, 0).colour_index == 10, "the source in red")


def main():
    if sys.argv[1] == "--tour":
        check_tour(sys.argv[2], sys.argv[3])
        print("ok")
        return
    folder = sys.argv[1]
    check_table(folder)
    check_dates(folder)
    check_date_formats(folder)
    check_dbf(folder)
    check_docx(folder)
    check_clipboard(folder)
    print("ok")


if __name__ == "__main__":
    main()
