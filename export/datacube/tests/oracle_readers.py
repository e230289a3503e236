"""Reads the files of datacube_oracle_files with independent readers:
Python's csv module on the decoded bytes, dbfread (encoding GBK) and xlrd.

    oracle_readers.py <folder>
"""
import csv
import io
import os
import sys

try:
    import dbfread
    import xlrd
except ImportError as e:
    sys.exit("missing reader (%s): scripts/install-deps installs python3-dbfread and python3-xlrd" % e)

FAILURES = []


def equal(actual, expected, what):
    if actual != expected:
        FAILURES.append("%s: %r, expected %r" % (what, actual, expected))


def rows_of(sheet):
    return [[sheet.cell_value(r, c) for c in range(sheet.ncols)] for r in range(sheet.nrows)]


def main(folder):
    # Layout 1, one file: every record a row; a missing date and value
    # take the null text.
    text = open(os.path.join(folder, "layout1.CSV"), "rb").read().decode("gbk")
    equal(list(csv.reader(io.StringIO(text, newline=""))), [
        ["代码", "简称", "日期", "开盘价(元)", "收盘价(元)", ""],
        ["600000.SH", "浦发银行", "2024-01-02", "10.5", "10.75", ""],
        ["600000.SH", "浦发银行", "2024-01-03", "--", "11", ""],
        ["000001.SZ", "平安银行", "2024-01-02", "9.25", "9.5", ""],
        ["000001.SZ", "平安银行", "--", "9.75", "--", ""],
    ], "layout 1 CSV")

    # Layout 2 as DBF: dates "YYYY-MM-DD" whatever the format chosen.
    table = dbfread.DBF(os.path.join(folder, "layout2.DBF"), encoding="gbk", char_decode_errors="strict")
    equal([(f.name, f.type) for f in table.fields],
          [("代码", "C"), ("简称", "C"), ("日期", "C"), ("开盘价", "N"), ("收盘价", "N")], "layout 2 fields")
    equal([(r["代码"], r["日期"], r["开盘价"]) for r in table],
          [("600000.SH", "2024-01-02", 10.5), ("600000.SH", "2024-01-03", None),
           ("000001.SZ", "2024-01-02", 9.25), ("000001.SZ", "--", 9.75)], "layout 2 records")

    # Layout 3: band and title rows, a row per security, for each indicator
    # a column per date (the null date sorts first; a day a security has no
    # record of shows the null text).
    sheet = xlrd.open_workbook(os.path.join(folder, "layout3.xls")).sheet_by_index(0)
    rows = rows_of(sheet)
    equal(rows[0][:5], ["代码", "简称", "开盘价(元)", "开盘价(元)", "开盘价(元)"], "layout 3 band")
    equal(rows[1][:5], [" ", " ", "--", "2024-01-02", "2024-01-03"], "layout 3 titles")
    equal(rows[2][:5], ["600000.SH", "浦发银行", "--", 10.5, "--"], "layout 3 first security")
    equal(rows[3][:4], ["000001.SZ", "平安银行", 9.75, 9.25], "layout 3 second security")

    # Layout 4: code, name and caption in rows 0 to 2, a row per date.
    sheet = xlrd.open_workbook(os.path.join(folder, "layout4.xls")).sheet_by_index(0)
    rows = rows_of(sheet)
    equal(rows[0][:3], ["", "600000.SH", "000001.SZ"], "layout 4 codes")
    equal(rows[1][:3], ["", "浦发银行", "平安银行"], "layout 4 names")
    equal(rows[2][:3], ["", "开盘价(元)", "开盘价(元)"], "layout 4 captions")
    equal(rows[3][:3], ["--", "--", 9.75], "layout 4 undated row")
    equal(rows[4][:3], ["20240102", 10.5, 9.25], "layout 4 first day")

    if FAILURES:
        print("\n".join(FAILURES))
        return 1
    print("datacube files read back as written")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
