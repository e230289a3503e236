"""Reads a workbook of xls_oracle_files with LibreOffice (headless, its
profile in a temporary folder, one conversion per run).

    oracle_soffice.py csv <folder> <expected.csv>
        Every sheet of three-sheets.xls as shown (values through their
        formats) must equal the expected file: "== <sheet>" lines, each
        followed by that sheet's CSV.
    oracle_soffice.py fods <folder>
        The flat document of three-sheets.xls and one-font.xls: fonts,
        merges and the footer as written; of charts.xls: each chart's kind,
        references, trend line, axis titles and legend.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1"


def convert(sources, target, workdir):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        sys.exit("soffice not found: scripts/install-deps installs libreoffice-calc-nogui")
    out = os.path.join(workdir, "out")
    env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", HOME=workdir)
    cmd = [soffice, "-env:UserInstallation=file://" + os.path.join(workdir, "profile"), "--headless",
           "--norestore", "--convert-to", target, "--outdir", out] + sources
    run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=170)
    if run.returncode != 0:
        sys.exit("soffice failed (%d): %s %s" % (run.returncode, run.stdout, run.stderr))
    return out


def check_csv(folder, expected_file, workdir):
    out = convert([os.path.join(folder, "three-sheets.xls")], CSV_FILTER, workdir)
    with open(expected_file, encoding="utf-8") as f:
        expected = f.read()
    actual = []
    for sheet in re.findall(r"^== (.*)$", expected, re.M):
        path = os.path.join(out, "three-sheets-%s.csv" % sheet)
        if not os.path.exists(path):
            sys.exit("no CSV for sheet %s; soffice wrote %s" % (sheet, os.listdir(out)))
        with open(path, encoding="utf-8") as f:
            actual.append("== %s\n%s" % (sheet, f.read()))
    actual = "".join(actual)
    if actual != expected:
        sys.exit("LibreOffice's CSV differs from %s:\n%s" % (expected_file, actual))
    print("LibreOffice shows every sheet as expected")


NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "chart": "urn:oasis:names:tc:opendocument:xmlns:chart:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def text_props(root, style_name):
    """The text properties of a cell style, its parent's below its own."""
    props = {}
    chain = []
    while style_name:
        node = root.find(".//style:style[@style:name='%s']" % style_name, NS)
        if node is None:
            break
        chain.append(node)
        style_name = node.get(q("style:parent-style-name"))
    for node in reversed(chain):
        p = node.find("style:text-properties", NS)
        if p is not None:
            props.update({k.split("}")[1]: v for k, v in p.attrib.items()})
    return props


def table_cells(root, sheet):
    """(row, column) -> (text, style name, columns spanned, rows spanned)."""
    table = root.find(".//table:table[@table:name='%s']" % sheet, NS)
    found = {}
    r = 0
    for row in table.iter(q("table:table-row")):
        repeat = int(row.get(q("table:number-rows-repeated"), "1"))
        c = 0
        for cell in row:
            if cell.tag not in (q("table:table-cell"), q("table:covered-table-cell")):
                continue
            n = int(cell.get(q("table:number-columns-repeated"), "1"))
            text = "\n".join("".join(p.itertext()) for p in cell.iter(q("text:p")))
            if cell.tag == q("table:table-cell") and text:
                found[(r, c)] = (text, cell.get(q("table:style-name")),
                                 int(cell.get(q("table:number-columns-spanned"), "1")),
                                 int(cell.get(q("table:number-rows-spanned"), "1")))
            c += n
        r += repeat
        if r > 100:
            break
    return found


def check_fods(folder, workdir):
    out = convert([os.path.join(folder, name) for name in ("three-sheets.xls", "one-font.xls", "charts.xls")],
                  "fods", workdir)
    failures = []

    def equal(actual, expected, what):
        if actual != expected:
            failures.append("%s: %r, expected %r" % (what, actual, expected))

    root = ET.parse(os.path.join(out, "three-sheets.fods")).getroot()
    numbers = table_cells(root, "Numbers")
    title = numbers[(0, 0)]
    equal((title[0], title[2], title[3]), ("Quotes", 4, 1), "Numbers title merge")
    props = text_props(root, title[1])
    equal((props.get("font-name"), props.get("font-weight")), ("Arial", "bold"), "Numbers title font")
    equal(text_props(root, numbers[(2, 1)][1]).get("font-weight", "normal"), "normal", "Numbers price weight")
    table = root.find(".//table:table[@table:name='Dates']", NS)
    formulas = [c.get(q("table:formula")) for c in table.iter(q("table:table-cell")) if c.get(q("table:formula"))]
    equal(formulas, ["of:=TRUE()", "of:=FALSE()", "of:=TRUE()", "of:=FALSE()", "of:=TRUE()"], "Dates booleans")
    chinese = table_cells(root, "中文")
    red = text_props(root, chinese[(2, 0)][1])
    equal((chinese[(2, 0)][0], red.get("color"), red.get("font-weight")), ("红色粗体", "#ff0000", "bold"),
          "中文 red bold font")
    merged = chinese[(3, 0)]
    equal((merged[0], merged[2], merged[3]), ("合并居中", 2, 2), "中文 merge")
    footers = ["".join("".join(p.itertext()) for p in f.iter(q("text:p")))
               for f in root.iter(q("style:footer"))
               if f.get(q("style:display")) != "false"]
    equal(any("页脚" in f and "\x00" not in f for f in footers), True, "中文 footer text %r" % footers)

    # One FONT record while the fixed style XFs name font 1: the default
    # style and the cells still get the workbook's font.
    root = ET.parse(os.path.join(out, "one-font.fods")).getroot()
    equal(text_props(root, "Default").get("font-name"), "Arial", "one-font default style font")
    cells = table_cells(root, "Sheet1")
    equal(cells[(0, 0)][0], "text", "one-font text")
    equal(text_props(root, cells[(0, 0)][1]).get("font-name"), "Arial", "one-font cell font")
    check_charts(ET.parse(os.path.join(out, "charts.fods")).getroot(), equal)
    for f in failures:
        print("FAIL", f)
    if failures:
        sys.exit(1)
    print("LibreOffice reads fonts, merges, footer and charts as written")


def check_charts(root, equal):
    """The three charts of charts.xls, in sheet order."""
    charts = list(root.iter(q("chart:chart")))
    equal([c.get(q("chart:class")) for c in charts], ["chart:scatter", "chart:line", "chart:bar"], "chart kinds")
    if len(charts) != 3:
        return

    def series(chart):
        return [(s.get(q("chart:values-cell-range-address")), s.get(q("chart:label-cell-address")),
                 len(list(s.iter(q("chart:regression-curve")))))
                for s in chart.iter(q("chart:series"))]

    def titles(chart):
        return ["".join(t.itertext()).strip() for a in chart.iter(q("chart:axis")) for t in a.iter(q("chart:title"))]

    def addresses(chart, tag):
        return [d.get(q("table:cell-range-address")) for d in chart.iter(q(tag))]

    scatter, line, bars = charts
    equal(series(scatter), [("Data.B2:Data.B9", None, 1)], "scatter series and trend line")
    equal(addresses(scatter, "chart:domain"), ["Data.C2:Data.C9"], "scatter x values")
    equal(titles(scatter), ["指数收益率(%)", "股票收益率(%)"], "scatter axis titles")
    equal(len(list(scatter.iter(q("chart:legend")))), 0, "scatter legend")
    equal(series(line), [("Data.B2:Data.B9", None, 0)], "line series")
    equal(len(list(line.iter(q("chart:legend")))), 0, "line legend")
    equal(series(bars), [("Data.B2:Data.B9", "Data.B1:Data.B1", 0)], "bar series")
    equal(addresses(bars, "chart:categories"), ["Data.A2:Data.A9"], "bar categories")
    equal([l.get(q("chart:legend-position")) for l in bars.iter(q("chart:legend"))], ["bottom"], "bar legend")


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("csv", "fods") or (sys.argv[1] == "csv") != (len(sys.argv) == 4):
        sys.exit(__doc__)
    workdir = tempfile.mkdtemp(prefix="xls-soffice-")
    try:
        if sys.argv[1] == "csv":
            check_csv(sys.argv[2], sys.argv[3], workdir)
        else:
            check_fods(sys.argv[2], workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


main()
