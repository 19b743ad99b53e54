#!/usr/bin/env python3
"""check.exe under Wine, checking learners' programs built for Windows by MinGW-w64, each with the
words that its verdict must hold, and the project's own Windows programs against themselves.

    windows_learners.py <check.exe> <C compiler> <C++ compiler> <programs folder> <program...>
                        -- <runner...>

The runner is what runs a Windows program here (Wine, with its settings). The learners are those
of the folder above, in C and C++, and this folder's own, which only Windows builds; each is linked
statically, as MinGW's libraries are not where Wine looks for them.
"""
import concurrent.futures
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
LEARNERS = HERE.parent

# Each learner, the checker's options, its status (0: passes, 1: fails) and the words its output
# must hold. A program built for Windows writes \r\n line ends.
CRLF_NOTE = "note: the program writes \\r\\n line ends, as Windows programs in text mode do"
TABLE = [
    ("birthyear_scanf.c", [], 0, [CRLF_NOTE]),
    ("birthyear_scanf.c", ["--strict"], 1, ["a \\r before the line end"]),
    ("birthyear_trailing_space.c", [], 1, ["line 1, column 21", "a space at the end of the line"]),
    ("birthyear_hangs_with_child.c", ["--timeout", "1000"], 1, ["FAILED  README.md:",
                                                                "1000 ms"]),
    ("swapper_scanf.c", [], 0, [CRLF_NOTE]),
    ("swapper_utf8.cpp", [], 1, ["as UTF-8 (C3 A0) where the program writes Windows-1252 E0"]),
    ("minmax_scanf.c", [], 0, []),
    # Under Wine, the C runtime writes a C program's prompt at once, flushed or not; a C++ program
    # that unties its input from its output holds it anywhere.
    ("minmax_untied.cpp", [], 1, ["it waited for input before flushing its output"]),
    ("customers.c", [], 0, []),
    ("fractions.c", [], 0, []),
]

# What the checker's words cannot say for a hang: that what the program started ended with it.
STARTS_A_CHILD = "birthyear_hangs_with_child.c"


def build(source, compilers, folder):
    """`source` compiled by MinGW-w64, as a learner's IDE does."""
    program = folder / (source.stem + ".exe")
    subprocess.run(compilers[source.suffix] + [str(source), "-o", str(program), "-static"],
                   check=True, capture_output=True, timeout=300)


def run_check(runner, check, words):
    result = subprocess.run(runner + [check] + words, capture_output=True, timeout=600,
                            check=False, stdin=subprocess.DEVNULL)
    return (result.returncode, result.stdout.decode("utf-8", errors="replace"),
            result.stderr.decode("utf-8", errors="replace"))


def running_copies(name):
    """The processes here whose program is `name`: Wine shows a Windows program's command line,
    whose first word is its program (check.exe's names `name` only after it)."""
    copies = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            program = (entry / "cmdline").read_bytes().split(b"\0")[0]
        except OSError:
            continue
        if program.endswith(name.encode()):
            copies.append(entry.name)
    return copies


def source_of(file):
    return LEARNERS / file if (LEARNERS / file).exists() else HERE / file


def checked_learner(row, check, runner, folder):
    file, options, expected, words = row
    program = folder / (pathlib.Path(file).stem + ".exe")
    name = file.split(".")[0].split("_")[0]
    status, out, err = run_check(runner, check, options + [name, str(program)])
    missing = [word for word in words if word not in out]
    problems = []
    if status != expected or missing:
        problems.append(f"{file} {options}: status {status} (expected {expected}), "
                        f"missing {missing}\n{out}{err}")
    if file == STARTS_A_CHILD and not ended_in_time(lambda: not running_copies(program.name)):
        problems.append(f"{file}: a copy still runs {PATIENCE} s after the check")
    return "".join(problems)


# How long a test waits for Wine to start or end a program: far more than it takes.
PATIENCE = 30


def ended_in_time(done):
    """Whether `done()` holds within PATIENCE seconds, looked at every tenth of one."""
    deadline = time.monotonic() + PATIENCE
    while not done() and time.monotonic() < deadline:
        time.sleep(0.1)
    return done()


def checked_interrupt(check, runner, folder):
    """Whether check.exe, interrupted while a program that started a copy of itself hangs, ends,
    and both with it."""
    program = folder / (pathlib.Path(STARTS_A_CHILD).stem + ".exe")
    with subprocess.Popen(runner + [check, "--timeout", "600000", "birthyear", str(program)],
                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL) as checking:
        if not ended_in_time(lambda: len(running_copies(program.name)) == 2):
            checking.kill()
            return f"{STARTS_A_CHILD}: its copy did not start"
        checking.send_signal(signal.SIGINT)
        if not ended_in_time(lambda: checking.poll() is not None):
            checking.kill()
            return "check.exe did not end when interrupted"
    if not ended_in_time(lambda: not running_copies(program.name)):
        return f"{STARTS_A_CHILD}: a copy still runs {PATIENCE} s after check.exe was interrupted"
    return ""


def checked_reference(program, check, runner, programs):
    status, out, err = run_check(runner, check, [program, str(programs / (program + ".exe"))])
    if status != 0 or "FAILED" in out or "\\r\\n" in out:
        return f"{program} against itself: status {status}\n{out}{err}"
    return ""


def checked_beside(check, runner, programs):
    """Whether check.exe takes its programs from beside itself, as in the zip: there, a swapper
    named twopoints.exe, from which the README's sessions of twopoints cannot be learnt."""
    with tempfile.TemporaryDirectory() as scratch:
        folder = pathlib.Path(scratch)
        shutil.copy(check, folder / "check.exe")
        shutil.copy(programs / "swapper.exe", folder / "twopoints.exe")
        status, out, err = run_check(runner, str(folder / "check.exe"),
                                     ["twopoints", str(programs / "twopoints.exe")])
    if status != 2 or "the program writes   \"Entrez deux nombre" not in err:
        return f"check.exe beside a swapper named twopoints.exe: status {status}\n{out}{err}"
    return ""


def main():
    split = sys.argv.index("--")
    check, c_compiler, cpp_compiler, programs = sys.argv[1:5]
    names = sys.argv[5:split]
    runner = sys.argv[split + 1:]
    compilers = {".c": [c_compiler], ".cpp": [cpp_compiler]}
    problems = []
    # Every learner's program in a folder whose name has a space and letters beyond ASCII.
    with tempfile.TemporaryDirectory(prefix="élèves de ") as scratch, \
            concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        folder = pathlib.Path(scratch)
        list(pool.map(lambda file: build(source_of(file), compilers, folder),
                      {row[0] for row in TABLE}))
        problems += pool.map(lambda row: checked_learner(row, check, runner, folder), TABLE)
        # guessing's secret cannot be chosen on Windows: a misuse, said.
        problems += pool.map(
            lambda name: checked_reference(name, check, runner, pathlib.Path(programs)),
            [name for name in names if name != "guessing"])
        problems.append(checked_interrupt(check, runner, folder))
    problems.append(checked_beside(check, runner, pathlib.Path(programs)))
    status, _, err = run_check(runner, check, ["guessing", "guessing.exe"])
    if status != 2 or "Windows cannot" not in err:
        problems.append(f"guessing: status {status}, where a misuse is 2\n{err}")
    problems = [problem for problem in problems if problem]
    print("\n".join(problems) or
          f"{len(TABLE)} learners and {len(names) - 1} programs checked under Wine")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
