#!/usr/bin/env python3
"""A class checked at once: a folder of learners handed in as sources, in the shapes teachers get
them (one file, a folder, a name with spaces, accents or a comma), built and checked by
`check --class`, with the table, the CSV read back by Python's csv module, and the status.

    class_check.py <check> <C compiler> <C++ compiler>

The learners' programs are those of tests/learners; the expected rows are written by hand.
"""
import csv
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

LEARNERS = pathlib.Path(__file__).resolve().parent.parent / "learners"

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


def check_class(check, arguments, environment):
    result = subprocess.run([check] + arguments, capture_output=True, env=environment,
                            timeout=600, check=False)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def problems_with_the_class(check, environment, folder):
    problems = []
    grades = folder.parent / "grades.csv"
    status, out, err = check_class(
        check, ["--class", str(folder), "--csv", str(grades), "--jobs", "2", "birthyear"],
        environment)
    if status != 1:
        problems.append(f"status {status}, expected 1\n{out}{err}")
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
    return problems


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
    result, out, _ = check_class(check, ["--class", str(one), "birthyear"], french)
    if "1 élèves sur 1 ont réussi toutes les sessions" not in out:
        problems.append(f"the summary in French:\n{out}")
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
