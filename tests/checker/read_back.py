#!/usr/bin/env python3
"""Reads back what `check --export` writes for graders, each format with a reader of its own that
shares no code with the writer, and plays every case it holds against the program here, as the
grader would: the input, then the end of input; the output and the exit status compared exactly.

    read_back.py <check> <programs folder> <program>...

A program that the checker does not play is named, and left out.
"""
import json
import os
import subprocess
import sys


def run(command, stdin, environment, cwd, shell=False):
    """The program's standard output, standard error and exit status for `stdin`."""
    result = subprocess.run(command, input=stdin, capture_output=True, env=environment,
                            cwd=cwd, shell=shell, timeout=30, check=False)
    return result.stdout, result.stderr, result.returncode


def sessions_cases(text, folder, program):
    """The dialogues' JSON: each step shown and typed, the ending, the error and the status."""
    for session in json.loads(text)["sessions"]:
        shown = "".join(step["shown"] for step in session["steps"]) + session["ending"]
        typed = "".join(step["typed"] for step in session["steps"])
        environment = dict(session["environment"])
        expected = (shown.encode("cp1252"), session["error"].encode("cp1252"), session["status"])
        got = run([os.path.join(folder, program)], typed.encode(), environment, folder)
        yield session["source"], expected, got


def vpl_cases(text, folder, program):
    """Moodle VPL's cases: a case, its input, its exact output in double quotes, which may span
    lines, and its exit code. VPL sends the input with a line end after it."""
    cases, case, key = [], None, None
    for line in text.split(b"\n"):
        if key == "output":
            case["output"] += b"\n" + line
        elif line.startswith(b"case = "):
            case = {"name": line[len(b"case = "):].decode(), "output": b""}
            cases.append(case)
        elif line.startswith(b"input = "):
            case["input"] = line[len(b"input = "):]
            key = "input"
        elif line.startswith(b"output = "):
            case["output"] = line[len(b"output = "):]
            key = "output"
        elif line.startswith(b"expected exit code = "):
            case["status"] = int(line[len(b"expected exit code = "):])
            key = None
        elif key == "input":
            case["input"] += b"\n" + line
        if key == "output" and case["output"].endswith(b'"') and len(case["output"]) > 1:
            key = None
    for case in cases:
        exact = case["output"]
        assert exact.startswith(b'"') and exact.endswith(b'"'), case["name"]
        stdout, _, status = run([os.path.join(folder, program)], case["input"] + b"\n", {}, folder)
        yield case["name"], (exact[1:-1], case["status"]), (stdout, status)


def classroom_cases(text, folder, program):
    """GitHub Classroom's autograding tests: a shell command, its input and its exact output, which
    the grader reads as UTF-8."""
    for test in json.loads(text)["tests"]:
        assert test["comparison"] == "exact", test["name"]
        stdout, _, _ = run(test["run"], test["input"].encode(), {}, folder, shell=True)
        yield test["name"], test["output"], stdout.decode("utf-8", errors="replace")


# swapper writes two letters in Windows-1252, which Classroom's grader, reading UTF-8, cannot
# compare: it has no Classroom test.
WITHOUT_CASES = {("classroom", "swapper")}


def main():
    check, folder, programs = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    readers = {"sessions": sessions_cases, "vpl": vpl_cases, "classroom": classroom_cases}
    failures = 0
    for program in programs:
        for format_name, reader in readers.items():
            exported = subprocess.run([check, "--export", format_name, program],
                                      capture_output=True, check=False)
            if exported.returncode != 0:  # a program that the checker does not play
                print(f"{program}: {exported.stderr.decode().strip()}")
                break
            text = exported.stdout
            cases = list(reader(text if format_name == "vpl" else text.decode(), folder, program))
            if bool(cases) == ((format_name, program) in WITHOUT_CASES):
                print(f"{format_name} {program}: {len(cases)} cases")
                failures += 1
            for name, expected, got in cases:
                if expected != got:
                    print(f"{format_name} {name}: expected {expected!r}, got {got!r}")
                    failures += 1
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
