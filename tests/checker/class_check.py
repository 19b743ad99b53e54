#!/usr/bin/env python3
"""A class checked at once: a folder of learners handed in as sources, in the shapes teachers get
them (one file, a folder, a name with spaces, accents or a comma; C, C++, Python and Java, a shell
script), built and checked by
`check --class`, with the table, the CSV read back by Python's csv module, the report read back by
Python's HTML parser, and the status.

    class_check.py <check> <C compiler> <C++ compiler>

The learners' programs are those of tests/learners; the expected rows are written by hand.
"""
import csv
import html.parser
import os
import pathlib
import pty
import shutil
import subprocess
import sys
import tempfile

LEARNERS = pathlib.Path(__file__).resolve().parent.parent / "learners"
JAVA = shutil.which("javac") is not None

# Each learner: what is handed in (the file written, and where from: a learner's program here, or
# the text itself), whether they pass, and the words their row must hold.
CLASS = {
    "Élise Martin.c": ({"": "birthyear_scanf.c"}, True, ""),
    "bob": ({"main.cpp": "birthyear_cin.cpp", "notes.txt": b"done at last\n"}, True, ""),
    "chloé": ({"age.py": "birthyear_regex.py"}, True, ""),
    "dan": ({"age.c": "birthyear_never_ends.c"}, False, "did not end within"),
    "eve, jr": ({"age.c": "birthyear_no_flush.c"}, False,
                "it waited for input before flushing its output"),
    "fred": ({"age.c": b"int main( {}\n"}, False, "the build failed: "),
    "gil": ({"a.py": "birthyear_regex.py", "b.c": "birthyear_scanf.c"}, False,
            "more than one thing to run: a.py, b.c"),
    "hal": ({"notes.txt": b"I will hand it in tomorrow\n"}, False, "nothing to run"),
    "ivan.sh": ({"": "birthyear.sh"}, False, "a shell script: check it as sh"),
    "=1+1.py": ({"": "birthyear_regex.py"}, True, ""),
    "kim": ({"age.c": "birthyear_trailing_space.c"}, False, "the output differs"),
    # Java where the machine has it; said for the learner otherwise.
    "zoé": ({"age.java": "birthyear_regex.java"}, JAVA,
            "" if JAVA else "Java cannot be built here: javac is not found"),
}


def hand_in(folder, learner, files):
    """Writes `learner`'s work into the class's `folder`: one file, or a folder of them."""
    for name, content in files.items():
        target = folder / learner / name if name else folder / learner
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(content, bytes):
            target.write_bytes(content)
        else:
            shutil.copy(LEARNERS / content, target)
    if learner == "ivan.sh":  # executable, but with no #! line: the system cannot run it
        (folder / learner).chmod(0o755)


class Report(html.parser.HTMLParser):
    """What a teacher sees of the report: the text of each cell of the class's table by row, the
    text of each learner's section, the rows of its exchange, and anything that would be fetched."""

    def __init__(self, text):
        super().__init__()
        self.language = None
        self.fetched = []  # what the page would load from elsewhere, or run
        self.class_rows = []
        self.sections = {}  # a learner's section's text, by its heading
        self.exchanges = {}  # a learner's exchange, as rows of cells, by their section's heading
        self._in = []  # the elements open, with their attributes
        self._section = None
        self._cells = None
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag == "html":
            self.language = attributes.get("lang")
        if tag in ("script", "link", "img", "iframe", "object") or "src" in attributes or \
                not attributes.get("href", "#").startswith("#"):
            self.fetched.append((tag, attributes))
        if tag == "section":
            self._section = ""
        if tag == "tr":
            self._cells = []
        if tag in ("td", "th") and self._cells is not None:
            self._cells.append("")
        self._in.append((tag, attributes))

    def handle_endtag(self, tag):
        while self._in and self._in.pop()[0] != tag:
            pass
        if tag == "tr" and self._cells is not None:
            table = next((a.get("class") for t, a in reversed(self._in) if t == "table"), None)
            if table == "class":
                self.class_rows.append(self._cells)
            elif table == "sides":
                self.exchanges.setdefault(self._heading(), []).append(self._cells)
            self._cells = None

    def handle_data(self, data):
        if self._in and self._in[-1][0] == "h2":
            self.sections[data] = ""
        elif self._section is not None and self.sections:
            self.sections[self._heading()] += data
        if self._cells:
            self._cells[-1] += data

    def _heading(self):
        return list(self.sections)[-1]


def problems_with_the_report(report_file):
    """The class at a glance, then for each who failed, what to tell them."""
    problems = []
    report = Report(report_file.read_text(encoding="utf-8"))
    if report.language != "en" or report.fetched:
        problems.append(f"language {report.language}, fetches {report.fetched}")
    rows = {row[0]: row for row in report.class_rows[1:]}
    for learner, (_, passes, words) in CLASS.items():
        row = rows.get(learner, [learner, "", "", ""])
        if row[1] != ("✓ passed" if passes else "✗ FAILED") or words not in row[3]:
            problems.append(f"{learner}: report row {row}, expected words {words!r}")
        if (learner in report.sections) == passes or words not in report.sections.get(learner, ""):
            problems.append(f"{learner}: section {report.sections.get(learner)!r}")
    if "line end is missing" in report.sections["eve, jr"] or \
            "before flushing its output" not in report.sections["eve, jr"]:
        problems.append(f"what to tell eve: {report.sections['eve, jr']!r}")
    if report.exchanges.get("eve, jr") != [["", "expected", "written"],
                                           ["≠", '"Quel est ton age bro\\n"', '""']]:
        problems.append(f"eve's exchange: {report.exchanges.get('eve, jr')}")
    if report.exchanges.get("kim") != [
            ["", "expected", "written"],
            ["≠", '"Quel est ton age bro\\n"', '"Quel est ton age bro \\n"']]:
        problems.append(f"kim's exchange: {report.exchanges.get('kim')}")
    if ['', '"Tu es nee en :1997"', '"Tu es nee en :1997"'] not in report.exchanges.get("dan", []):
        problems.append(f"dan's exchange, which wrote its all: {report.exchanges.get('dan')}")
    if "What the compiler said:" not in report.sections["fred"] or \
            "age.c:1" not in report.sections["fred"]:
        problems.append(f"fred's compiler error: {report.sections['fred']!r}")
    return problems


def check_class(check, arguments, environment):
    result = subprocess.run([check] + arguments, capture_output=True, env=environment,
                            timeout=600, check=False)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def problems_with_the_class(check, environment, folder):
    problems = []
    grades = folder.parent / "grades.csv"
    report = folder.parent / "report.html"
    status, out, err = check_class(
        check, ["--class", str(folder), "--csv", str(grades), "--report", str(report), "--jobs",
                "2", "birthyear"], environment)
    if status != 1 or "learners checked" in err:
        problems.append(f"status {status}, expected 1, and no progress off a terminal\n{out}{err}")
    passing = sum(1 for _, passes, _ in CLASS.values() if passes)
    if f"{passing} of {len(CLASS)} learners passed every session\n" not in out:
        problems.append(f"no summary of {passing} of {len(CLASS)}:\n{out}")
    with open(grades, newline="", encoding="utf-8") as file:
        rows = list(csv.reader(file))
    if rows[0] != ["learner", "program", "passed", "total", "first_failure"]:
        problems.append(f"CSV header: {rows[0]}")
    by_name = {row[0]: row for row in rows[1:]}
    if "'=1+1.py" not in by_name:
        problems.append(f"a name that a spreadsheet reads as a formula is left as one: {rows}")
    by_name = {name.removeprefix("'"): row for name, row in by_name.items()}
    if list(by_name) != sorted(CLASS):
        problems.append(f"CSV rows {list(by_name)}, expected {sorted(CLASS)}")
    for learner, (_, passes, words) in CLASS.items():
        row = by_name.get(learner, [learner, "", "", "", ""])
        line = next((line for line in out.splitlines() if learner in line), "")
        counts = ["7", "7"] if passes else ["0", "7"]  # each fails its first session
        if row[1:4] != ["birthyear"] + counts or (row[4] == "") != passes or words not in row[4]:
            problems.append(f"{learner}: CSV row {row}, expected words {words!r}")
        if not line.startswith("passed  7/7  " if passes else "FAILED  ") or words not in line:
            problems.append(f"{learner}: table line {line!r}, expected words {words!r}")
    return problems + problems_with_the_report(report)


def progress_on_a_terminal(check, environment, folder):
    """What standard error shows on a terminal while `folder` is checked: how many learners are
    checked so far, rewritten in place, and erased at the end."""
    terminal, program_side = pty.openpty()
    subprocess.run([check, "--class", str(folder), "birthyear"], stdout=subprocess.DEVNULL,
                   stderr=program_side, env=environment, timeout=600, check=False)
    os.close(program_side)
    shown = b""
    while True:
        try:
            chunk = os.read(terminal, 4096)
        except OSError:  # the other side is closed, all read
            break
        if not chunk:
            break
        shown += chunk
    os.close(terminal)
    return shown.decode()


def problems_with_misuses(check, environment, folder):
    problems = []
    empty = folder.parent / "nobody"
    empty.mkdir()
    (empty / ".hidden").write_text("not a learner")
    one = folder.parent / "one"
    hand_in(one, "bob", CLASS["bob"][0])
    for arguments, status, words in [
        (["--class", str(one), "birthyear"], 0, "1 of 1 learners passed every session"),
        (["--class", str(empty), "birthyear"], 2, "holds no learner"),
        (["--class", str(folder / "missing"), "birthyear"], 2, "missing"),
        (["--class", str(one), "birthyear", "./a.out"], 2, "no command is given: ./a.out"),
        (["--csv", "grades.csv", "birthyear", "./a.out"], 2, "--csv requires --class"),
    ]:
        result, out, err = check_class(check, arguments, environment)
        if result != status or words not in out + err:
            problems.append(f"{arguments}: status {result} (expected {status}), "
                            f"expected words {words!r}\n{out}{err}")
    french = dict(environment, LANG="fr_FR.UTF-8")
    report = folder.parent / "rapport.html"
    result, out, _ = check_class(check, ["--class", str(one), "--report", str(report), "birthyear"],
                                 french)
    if "1 élèves sur 1 ont réussi toutes les sessions" not in out or \
            Report(report.read_text(encoding="utf-8")).language != "fr":
        problems.append(f"the summary and the report in French:\n{out}")
    shown = progress_on_a_terminal(check, environment, one)
    if not shown.endswith("0 of 1 learners checked\r\x1b[K1 of 1 learners checked\r\x1b[K"):
        problems.append(f"the progress on a terminal: {shown!r}")
    return problems


def main():
    check, c_compiler, cpp_compiler = sys.argv[1:4]
    environment = {"PATH": os.environ["PATH"], "CC": c_compiler, "CXX": cpp_compiler}
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch) / "handed in"
        for learner, (files, _, _) in CLASS.items():
            hand_in(folder, learner, files)
        (folder / ".DS_Store").write_bytes(b"\0")
        problems = problems_with_the_class(check, environment, folder)
        problems += problems_with_misuses(check, environment, folder)
    print("\n".join(problems) or f"a class of {len(CLASS)} learners, each with its row")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
