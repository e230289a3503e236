"""Reads the files of exportwriters_oracle_files with independent readers:
Python's csv module on the decoded bytes, dbfread (encoding GBK) for the
dBASE tables and xlrd (formatting information on) for the worksheets.

    oracle_readers.py <folder>
"""
import csv
import datetime
import io
import os
import sys

try:
    import dbfread
    import xlrd
except ImportError as e:
    sys.exit("missing reader (%s): scripts/install-deps installs python3-dbfread and python3-xlrd" % e)

FAILURES = []
FOOTER = "数据来源：Zelm资讯"


def equal(actual, expected, what):
    if actual != expected:
        FAILURES.append("%s: %r, expected %r" % (what, actual, expected))


def check_csv(folder):
    raw = open(os.path.join(folder, "quotes.CSV"), "rb").read()
    text = raw.decode("gbk")
    equal(text.count("\r\n"), 3, "CSV lines end with CR LF")
    rows = list(csv.reader(io.StringIO(text, newline="")))
    # Every field is followed by a comma: the reader sees a last empty field.
    equal(rows, [["代码", "简称", "日期", "开盘价(元)", ""],
                 ["600000.SH", "浦发银行", "2024-01-02", "10.5", ""],
                 ["600001.SH", "A,B", "", "--", ""]], "CSV rows")


def dbf(folder, name):
    table = dbfread.DBF(os.path.join(folder, name), encoding="gbk", char_decode_errors="strict")
    fields = [(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
    return table, fields, [dict(r) for r in table]


def check_dbf(folder):
    table, fields, records = dbf(folder, "quotes.DBF")
    equal(table.date, datetime.date(2025, 3, 4), "quotes.DBF date")
    equal(fields, [("代码", "C", 10, 0), ("简称", "C", 10, 0), ("日期", "C", 10, 0), ("开盘价", "N", 16, 4),
                   ("A股流通市", "N", 16, 4)], "quotes.DBF fields")
    equal(records, [
        {"代码": "600000.SH", "简称": "浦发银行", "日期": "2024-01-02", "开盘价": 10.5, "A股流通市": None},
        {"代码": "000001.SZ", "简称": "平安银行", "日期": "2024-01-03", "开盘价": None, "A股流通市": 12345.678},
        {"代码": "600519.SH", "简称": "贵州茅台", "日期": "2024-01-04", "开盘价": 1688.5, "A股流通市": None},
    ], "quotes.DBF records")

    table, fields, records = dbf(folder, "quotes-empty.DBF")
    equal((len(fields), records), (4, []), "quotes-empty.DBF")

    table, fields, records = dbf(folder, "dataset.DBF")
    equal(fields, [("NAME", "C", 8, 0), ("PRICE", "N", 16, 4), ("VOLUME", "N", 16, 0), ("DAY", "D", 8, 0)],
          "dataset.DBF fields")
    equal(records, [
        {"NAME": "浦发银行", "PRICE": 10.5, "VOLUME": 120000, "DAY": datetime.date(2024, 1, 2)},
        {"NAME": "", "PRICE": None, "VOLUME": None, "DAY": None},
    ], "dataset.DBF records")


def book(folder, name, formatting=True):
    return xlrd.open_workbook(os.path.join(folder, name), formatting_info=formatting,
                              logfile=open(os.devnull, "w"))


def rows(sheet):
    return [sheet.row_values(r) for r in range(sheet.nrows)]


def types(sheet, r):
    return [sheet.cell_type(r, c) for c in range(sheet.ncols)]


def xf(bk, sheet, r, c):
    return bk.xf_list[sheet.cell_xf_index(r, c)]


def aligned(bk, sheet, r, c):
    a = xf(bk, sheet, r, c).alignment
    return (a.hor_align, a.vert_align)


def format_of(bk, sheet, r, c):
    return bk.format_map[xf(bk, sheet, r, c).format_key].format_str


def colour_of(bk, sheet, r, c):
    return bk.font_list[xf(bk, sheet, r, c).font_index].colour_index


CENTRED = (2, 1)  # horizontal centre, vertical centre


def check_sheet(folder):
    bk = book(folder, "sheet.xls", formatting=False)
    equal(bk.encoding, "cp936", "sheet.xls code page")
    sheet = bk.sheet_by_index(0)
    equal(rows(sheet), [["代码", "简称", "开盘价(元)", "成交量"],
                        ["600000.SH", "浦发银行", 10.5, 120000.0],
                        ["000001.SZ", "平安银行", "N/A", "--"],
                        ["600519.SH", "贵州茅台", "", 0.0]], "sheet.xls cells")
    equal(types(sheet, 1), [xlrd.XL_CELL_TEXT, xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_NUMBER],
          "sheet.xls types")


def check_ds2excel(folder):
    bk = book(folder, "ds2excel.xls")
    sheet = bk.sheet_by_index(0)
    equal(sheet.name, "Zelm资讯", "ds2excel.xls sheet")
    equal(rows(sheet), [["代码", "简称"], ["600000.SH", "浦发银行"], ["000001.SZ", "平安银行"], ["", ""],
                        [FOOTER, ""]], "ds2excel.xls rows")
    equal(types(sheet, 3), [xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_EMPTY], "ds2excel.xls row 3 is empty")

    bk = book(folder, "ds2excel-types.xls")
    sheet = bk.sheet_by_index(0)
    equal(sheet.name, "类型", "ds2excel-types.xls sheet")
    equal(types(sheet, 0), [xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE, xlrd.XL_CELL_BOOLEAN,
                            xlrd.XL_CELL_TEXT], "ds2excel-types.xls types")
    equal(sheet.row_values(0)[:2] + sheet.row_values(0)[3:], [42.0, 2.5, 1, "-"], "ds2excel-types.xls values")
    equal(xlrd.xldate_as_tuple(sheet.cell_value(0, 2), bk.datemode)[:3], (2024, 3, 5), "ds2excel-types.xls date")
    equal(sheet.cell_value(2, 0), FOOTER, "ds2excel-types.xls footer")

    sheet = book(folder, "ds2excel-titleset.xls").sheet_by_index(0)
    equal(rows(sheet), [["", "600000.SH"], ["", "浦发银行"], ["", "收盘价"], ["2024-01-02", 10.5],
                        ["2024-01-03", 10.6], ["", ""], [FOOTER, ""]], "ds2excel-titleset.xls rows")


def check_grid_layout(bk, name, band_rows, merges, titles_row, data, footer_row):
    sheet = bk.sheet_by_index(0)
    equal(sorted(sheet.merged_cells), sorted(merges), name + " merges")
    for (r1, r2, c1, c2) in merges:
        equal(aligned(bk, sheet, r1, c1), CENTRED, "%s band at (%d, %d) centred" % (name, r1, c1))
    for r, values in band_rows:
        equal(sheet.row_values(r), values, "%s band row %d" % (name, r))
    titles = sheet.row_values(titles_row)
    for c in range(len(titles)):
        equal(aligned(bk, sheet, titles_row, c), CENTRED, "%s title %d centred" % (name, c))
    for i, values in enumerate(data):
        equal(sheet.row_values(titles_row + 1 + i), values, "%s data row %d" % (name, i))
    equal(footer_row, titles_row + len(data) + 2, name + " footer two rows below the data")
    equal(sheet.nrows, footer_row + 1, name + " rows")
    equal(sheet.cell_value(footer_row, 0), FOOTER, name + " footer")
    # Colour index 3 of the palette is the file's colour 8 + 3 - 1 = 10.
    equal(colour_of(bk, sheet, footer_row, 0), 10, name + " footer colour")
    return sheet, titles


def check_grids(folder):
    bk = book(folder, "grid-bands.xls")
    sheet, titles = check_grid_layout(bk, "grid-bands.xls", [(0, ["A", "", "B", ""])], [(0, 1, 0, 2), (0, 1, 2, 4)],
                                      1, [[0.0, 1.0, 2.0, 3.0], [10.0, 11.0, 12.0, 13.0]], 5)
    equal(titles, ["T1", "T2", "T3", "T4"], "grid-bands.xls titles")
    equal((sheet.panes_are_frozen, sheet.horz_split_pos, sheet.vert_split_pos), (0, 0, 0), "grid-bands.xls panes")

    bk = book(folder, "grid-one-band.xls")
    check_grid_layout(bk, "grid-one-band.xls", [(0, ["A", "", ""])], [(0, 1, 0, 3)], 1, [[0.0, 1.0, 2.0]], 4)

    bk = book(folder, "grid-no-band.xls")
    check_grid_layout(bk, "grid-no-band.xls", [], [], 0, [[0.0, 1.0]], 3)

    bk = book(folder, "grid-two-empty-bands.xls")
    check_grid_layout(bk, "grid-two-empty-bands.xls", [(0, ["", ""])], [], 1, [[0.0, 1.0]], 4)

    bk = book(folder, "grid-empty.xls")
    sheet, titles = check_grid_layout(bk, "grid-empty.xls", [(0, ["行情", "", "财务"])], [(0, 1, 0, 2)], 1, [], 3)
    equal(titles, ["T1", "T2", "T3"], "grid-empty.xls titles")
    equal((sheet.panes_are_frozen, sheet.horz_split_pos, sheet.vert_split_pos), (1, 2, 1), "grid-empty.xls panes")

    bk = book(folder, "grid-cfg.xls")
    sheet, titles = check_grid_layout(bk, "grid-cfg.xls", [(0, ["行情", "", "", ""])], [(0, 1, 0, 4)], 1, [
        ["600000.SH", 10.5, 0.0125, 45293.0],
        ["000001.SZ", "-", -0.5, 45294.0],
    ], 5)
    equal(sheet.name, "行情", "grid-cfg.xls sheet")
    # The hidden column and its field are left out; the rest move left.
    equal(titles, ["代码", "价格", "涨幅", "日期"], "grid-cfg.xls titles")
    equal((sheet.panes_are_frozen, sheet.horz_split_pos, sheet.vert_split_pos), (1, 2, 1), "grid-cfg.xls panes")
    equal([format_of(bk, sheet, 2, c) for c in range(4)], ["General", "0.000", "0.000", "yyyy-m-d;@"],
          "grid-cfg.xls column formats")
    equal(sheet.cell_type(2, 3), xlrd.XL_CELL_DATE, "grid-cfg.xls date cell")
    equal(xf(bk, sheet, 2, 1).alignment.hor_align, 3, "grid-cfg.xls 价格 right-aligned")
    equal(sum(1 for f in bk.format_map.values() if f.format_str == "0.000"), 1, "grid-cfg.xls format stored once")

    sheet = book(folder, "grid-256.xls").sheet_by_index(0)
    equal((sheet.ncols, sheet.cell_value(0, 255), sheet.cell_value(1, 255)), (256, "C255", 255.0), "grid-256.xls")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    check_csv(folder)
    check_dbf(folder)
    check_sheet(folder)
    check_ds2excel(folder)
    check_grids(folder)
    for f in FAILURES:
        print("FAIL", f)
    if FAILURES:
        sys.exit(1)
    print("csv, dbfread and xlrd read every file as written")


main()
