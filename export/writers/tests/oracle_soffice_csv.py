"""Converts worksheets of exportwriters_oracle_files to CSV with LibreOffice
(headless, its profile in a temporary folder, one conversion run) and
compares the values as shown with the expected file: "== <file>" lines,
each followed by that file's first sheet as CSV.

    oracle_soffice_csv.py <folder> <expected.csv>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CSV_FILTER = "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, expected_file = sys.argv[1], sys.argv[2]
    with open(expected_file, encoding="utf-8") as f:
        expected = f.read()
    names = re.findall(r"^== (.*)$", expected, re.M)
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if not soffice:
        sys.exit("soffice not found: scripts/install-deps installs libreoffice-calc-nogui")
    workdir = tempfile.mkdtemp(prefix="exportwriters-soffice-")
    try:
        out = os.path.join(workdir, "out")
        env = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8", HOME=workdir)
        cmd = [soffice, "-env:UserInstallation=file://" + os.path.join(workdir, "profile"), "--headless",
               "--norestore", "--convert-to", CSV_FILTER, "--outdir", out] + [os.path.join(folder, n) for n in names]
        run = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=170)
        if run.returncode != 0:
            sys.exit("soffice failed (%d): %s %s" % (run.returncode, run.stdout, run.stderr))
        actual = []
        for name in names:
            path = os.path.join(out, os.path.splitext(name)[0] + ".csv")
            if not os.path.exists(path):
                sys.exit("no CSV for %s; soffice wrote %s" % (name, os.listdir(out)))
            with open(path, encoding="utf-8") as f:
                actual.append("== %s\n%s" % (name, f.read()))
        actual = "".join(actual)
        if actual != expected:
            sys.exit("LibreOffice's CSV differs from %s:\n%s" % (expected_file, actual))
        print("LibreOffice shows every worksheet as expected")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)


main()
