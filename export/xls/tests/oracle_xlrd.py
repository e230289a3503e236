"""Reads the workbooks of xls_oracle_files with independent readers: xlrd
(formatting information on) for values, formats, fonts, merges, panes and
names; olefile for the compound document around them.

    oracle_xlrd.py <folder>
"""
import os
import sys

try:
    import olefile
    import xlrd
except ImportError as e:
    sys.exit("missing reader (%s): scripts/install-deps installs python3-xlrd and python3-olefile" % e)

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def equal(actual, expected, what):
    check(actual == expected, "%s: %r, expected %r" % (what, actual, expected))


def open_book(folder, name):
    path = os.path.join(folder, name)
    ole = olefile.OleFileIO(path)
    equal(ole.root.name, "Root Entry", name + " root")
    equal(ole.listdir(streams=True, storages=True), [["Workbook"]], name + " elements")
    equal(ole.get_size("Workbook") % 512, 0, name + " stream size modulo 512")
    ole.close()
    return xlrd.open_workbook(path, formatting_info=True, logfile=open(os.devnull, "w"))


def style(book, sheet, r, c):
    """The cell's format text, font and alignment."""
    xf = book.xf_list[sheet.cell_xf_index(r, c)]
    font = book.font_list[xf.font_index]
    return {
        "format": book.format_map[xf.format_key].format_str,
        "font": font.name,
        "weight": font.weight,
        "italic": font.italic,
        "colour": font.colour_index,
        "height": font.height,
        "halign": xf.alignment.hor_align,
        "valign": xf.alignment.vert_align,
    }


def cells(sheet):
    return [[(sheet.cell_type(r, c), sheet.cell_value(r, c)) for c in range(sheet.ncols)] for r in range(sheet.nrows)]


T, N, D, B, E = xlrd.XL_CELL_TEXT, xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE, xlrd.XL_CELL_BOOLEAN, xlrd.XL_CELL_EMPTY


def check_three_sheets(folder):
    book = open_book(folder, "three-sheets.xls")
    equal(book.sheet_names(), ["Numbers", "Dates", "中文"], "sheet names")
    numbers, dates, chinese = book.sheets()

    equal(cells(numbers), [
        [(T, "Quotes")] * 4,
        [(T, "Code"), (T, "Price"), (T, "Change"), (T, "Volume")],
        [(T, "600000"), (N, 10.5), (N, -0.25), (N, 120000.0)],
        [(T, "600001"), (N, 7.125), (N, 0.5), (N, 98000.0)],
        [(T, "600002"), (N, 1234.567), (N, 12.345), (N, 5.0)],
        [(E, ""), (E, ""), (E, ""), (N, 42.0)],
    ], "Numbers cells")
    equal(numbers.merged_cells, [(0, 1, 0, 4)], "Numbers merges")
    links = [(h.frowx, h.fcolx, h.type, h.url_or_path) for h in numbers.hyperlink_list]
    equal(links, [(3, 0, "url", "http://news.example.org/新闻/600001.html")], "Numbers links")
    title = style(book, numbers, 0, 2)
    equal((title["weight"], title["halign"], title["font"]), (700, 2, "Arial"), "Numbers title style")
    equal(style(book, numbers, 2, 1)["format"], "0.00", "Numbers price format")
    equal(style(book, numbers, 2, 3)["format"], "General", "Numbers volume format")
    equal(style(book, numbers, 2, 1)["weight"], 400, "Numbers price weight")
    equal((numbers.panes_are_frozen, numbers.horz_split_pos, numbers.vert_split_pos), (1, 2, 0), "Numbers panes")

    expected_dates = [(1900, 3, 1), (1900, 3, 2), (2024, 3, 5), (1999, 12, 31), (2000, 2, 29), (2024, 12, 25)]
    for r, ymd in enumerate(expected_dates):
        equal(dates.cell_type(r, 0), D, "Dates row %d type" % r)
        equal(xlrd.xldate_as_tuple(dates.cell_value(r, 0), book.datemode)[:3], ymd, "Dates row %d" % r)
        equal(style(book, dates, r, 0)["format"], "yyyy-m-d;@" if r < 5 else "m/d/yy", "Dates row %d format" % r)
    equal(dates.cell_value(0, 0), 61.0, "serial of 1 March 1900")
    equal([(dates.cell_type(r, 1), dates.cell_value(r, 1)) for r in range(5)],
          [(B, 1), (B, 0), (B, 1), (B, 0), (B, 1)], "Dates booleans")
    equal((dates.panes_are_frozen, dates.horz_split_pos, dates.vert_split_pos), (1, 0, 1), "Dates panes")

    equal(cells(chinese), [
        [(T, "股票名称"), (T, "总市值")],
        [(T, "浦发银行"), (N, 3456.789)],
        [(T, "红色粗体"), (E, "")],
        [(T, "合并居中"), (T, "合并居中")],
        [(T, "合并居中"), (T, "合并居中")],
    ], "中文 cells")
    equal(style(book, chinese, 1, 1)["format"], "0.00万", "中文 format (no NUL characters)")
    red = style(book, chinese, 2, 0)
    equal((red["colour"], red["weight"]), (3 + 7, 700), "中文 red bold font")
    merged = style(book, chinese, 4, 1)
    equal((merged["halign"], merged["valign"]), (2, 1), "中文 merged alignment")
    equal(chinese.merged_cells, [(3, 5, 0, 2)], "中文 merges")
    equal((chinese.panes_are_frozen, chinese.horz_split_pos, chinese.vert_split_pos), (1, 1, 1), "中文 panes")
    equal([n.name for n in book.name_obj_list], ["数据区"], "range names (no NUL characters)")
    equal(book.name_obj_list[0].result.text, "中文!$A$2:$B$3", "range of the name")


def check_fonts(folder):
    # One FONT record while the fixed style XFs name font 1: the cells' fonts
    # read right all the same.
    for name in ("fresh.xls", "one-font.xls"):
        book = open_book(folder, name)
        equal(len(book.font_list), 1, name + " fonts")
        equal((book.font_list[0].name, book.font_list[0].height, book.font_list[0].weight), ("Arial", 200, 400),
              name + " default font")
        equal(len(book.xf_list), 22, name + " XF records")
    book = open_book(folder, "one-font.xls")
    sheet = book.sheet_by_index(0)
    equal(cells(sheet), [[(T, "text")], [(N, 2.5)]], "one-font cells")
    equal(style(book, sheet, 0, 0)["font"], "Arial", "one-font cell font")

    book = open_book(folder, "fonts.xls")
    sheet = book.sheet_by_index(0)
    want = [("plain", "Arial", 400, 0, 64, 200), ("bold", "Arial", 700, 0, 64, 200),
            ("italic", "Arial", 400, 1, 64, 200), ("red", "Arial", 400, 0, 10, 200),
            ("big", "Arial", 400, 0, 64, 400), ("arial-narrow", "Arial Narrow", 400, 0, 64, 200)]
    for r, (text, font, weight, italic, colour, height) in enumerate(want):
        s = style(book, sheet, r, 0)
        equal((sheet.cell_value(r, 0), s["font"], s["weight"], s["italic"], s["colour"], s["height"]),
              (text, font, weight, italic, colour, height), "fonts row %d" % r)


def check_big(folder):
    book = open_book(folder, "big.xls")
    sheet = book.sheet_by_index(0)
    equal((sheet.nrows, sheet.ncols), (45000, 10), "big size")
    for r in list(range(0, 45000, 997)) + [44999]:
        for c in (0, 9):
            equal(sheet.cell_value(r, c), float(r * 10 + c), "big (%d, %d)" % (r, c))
    check(os.path.getsize(os.path.join(folder, "big.xls")) > 109 * 128 * 512, "big.xls needs DIFAT sectors")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    check_three_sheets(folder)
    check_fonts(folder)
    check_big(folder)
    for f in FAILURES:
        print("FAIL", f)
    if FAILURES:
        sys.exit(1)
    print("xlrd %s and olefile %s read every workbook as written" % (xlrd.__VERSION__, olefile.__version__))


main()
