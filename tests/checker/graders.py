#!/usr/bin/env python3
"""Plays what `check --export` writes as the graders themselves play it, each with a reader of its
own that shares no code with the writer:

- Moodle VPL (its vpl_evaluate): the program gets the case's input and a line end; its output,
  every \\r dropped, matches an output in double quotes when it is the same, or the same but for
  one final line end where the expected output has none; a case passes when its output matches
  *or* its exit code does, and both must when the code is written negated.
- GitHub Classroom's input and output grader: the input, the output and the expected output are
  each trimmed of white space at both ends, then compared.
- The dialogues' JSON: the output, the error and the status compared exactly.

- Moodle VPL running this checker itself (checker/vpl/vpl_evaluate.sh): the execution files and a
  submission in one folder, the script run there, then the vpl_execution it writes, whose grade
  and comments are VPL's.

- GitHub Classroom running this checker itself (`--export classroom-check`): the workflow's step
  run as the runner runs it, its result read as the grading reporter reads it.

The reference programs must pass every case. Learners' versions of birthyear made from its
reference, each with one fault, must fail a case, except where the table below says that the
grader cannot see the fault, as the README does.

    graders.py <check> <programs folder> <faulty program> <program>...

The faulty program is the tests' learner with one fault each (tests/e2e/faulty_program.cpp), which
talks as a learner's program does, for the graders that play a dialogue.
"""
import base64
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.abspath(__file__)
PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))


def clean(**settings):
    """The environment that a program run here gets: the caller's PATH, which the shell and the
    interpreters need, and `settings`; nothing else that the caller exported."""
    return {"PATH": os.environ["PATH"], **settings}


def run(command, stdin, environment=None, shell=False):
    """The program's standard output, standard error and exit status for `stdin`."""
    result = subprocess.run(command, input=stdin, capture_output=True, env=environment or {},
                            shell=shell, timeout=30, check=False)
    return result.stdout, result.stderr, result.returncode


# ---- The graders, as they compare ----

def vpl_cases(text):
    """VPL's cases file: `key = value` lines, a value running on until the next key."""
    cases, key = [], None
    for line in text.split(b"\n"):
        match = re.match(rb"(case|input|output|expected exit code) = (.*)", line)
        if match:
            key = match.group(1).decode()
            if key == "case":
                cases.append({"case": match.group(2)})
            else:
                cases[-1][key] = match.group(2)
        elif key in ("input", "output"):
            cases[-1][key] += b"\n" + line
    return cases


def vpl_passes(case, command):
    """Whether VPL passes `command` on `case`."""
    stdout, _, status = run(command, case["input"] + b"\n", clean())
    output = stdout.replace(b"\r", b"")
    expected = case["output"].strip()
    assert expected.startswith(b'"') and expected.endswith(b'"'), case["case"]
    expected = expected[1:-1]
    if not expected.endswith(b"\n") and output.endswith(b"\n"):
        output = output[:-1]
    output_matches = output == expected
    if "expected exit code" not in case:
        return output_matches
    code = int(case["expected exit code"])
    code_matches = status == abs(code)
    return output_matches and code_matches if code < 0 else output_matches or code_matches


def vpl(text, command):
    for case in vpl_cases(text):
        yield case["case"].decode(), vpl_passes(case, command)


def shell_words(command):
    """`command` for a POSIX shell, each word quoted."""
    return " ".join("'" + word.replace("'", "'\\''") + "'" for word in command)


def classroom_steps(text):
    """The io-grader's steps of the workflow: each `with:` member is one line, its value a
    double-quoted scalar (read as JSON, whose escapes YAML's double quotes share) or a plain one."""
    steps, inside = [], False
    for line in text.split("\n"):
        if line.strip().startswith("uses: classroom-resources/autograding-io-grader@v1"):
            steps.append({})
        elif line.strip() == "with:" and steps and not inside:
            inside = True
            continue
        match = re.match(r" {10}([a-z-]+): (.*)$", line)
        if inside and match:
            value = match.group(2)
            steps[-1][match.group(1)] = json.loads(value) if value.startswith('"') else value
        else:
            inside = False
    return steps


# The command exported for Classroom, whose words the shell must get as they are.
EXPORTED = ["./learner's program", "$HOME", "a b"]


def classroom(text, command):
    """Each step run as the io-grader runs it, the exported command replaced by `command`."""
    for step in classroom_steps(text):
        assert step["comparison-method"] == "exact", step["test-name"]
        words = shlex.split(step["command"])
        assert words[len(words) - len(EXPORTED):] == EXPORTED, step["command"]
        settings = " ".join(words[:len(words) - len(EXPORTED)])
        run_line = (settings + " " + shell_words(command)).strip()
        stdout, _, _ = run(run_line, step["input"].strip().encode(), clean(), shell=True)
        output = stdout.decode("utf-8", errors="replace").strip()
        yield step["test-name"], output == step["expected-output"].strip()


def sessions(text, command):
    for session in json.loads(text)["sessions"]:
        shown = "".join(step["shown"] for step in session["steps"]) + session["ending"]
        typed = "".join(step["typed"] for step in session["steps"])
        environment = dict(session["environment"])
        expected = (shown.encode("cp1252"), session["error"].encode("cp1252"), session["status"])
        yield session["source"], run(command, typed.encode(), environment) == expected


GRADERS = {"vpl": vpl, "classroom": classroom, "sessions": sessions}

# ---- Learners' versions, each the reference with one fault in its output ----


def a_trailing_space(output):
    return output.replace(b"\n", b" \n", 1)


def a_wrong_digit(output):
    return re.sub(rb"(\d)(\D*)$", lambda m: str((int(m.group(1)) + 1) % 10).encode() + m.group(2),
                  output)


def no_prompt(output):
    return output.split(b"\n", 1)[1] if b"\n" in output else b""


def a_final_line_end(output):
    return output + b"\n"


def a_final_space(output):
    return output + b" "


FAULTS = {"a trailing space": a_trailing_space, "a wrong digit": a_wrong_digit,
          "no prompt": no_prompt, "a final line end": a_final_line_end,
          "a final space": a_final_space}

# The faults are played with birthyear, whose output holds a number and ends without a line end.
# What a grader cannot see of them, as the README says:
UNSEEN = {("vpl", "a final line end"), ("classroom", "a final line end"),
          ("classroom", "a final space")}


def faulty(fault, reference):
    """The command of the learner's version with `fault`."""
    return [sys.executable, HERE, "--faulty", fault, reference]


def play_faulty(fault, reference):
    """Runs the reference on this standard input, and writes its output with `fault`."""
    stdout, stderr, status = run([reference], sys.stdin.buffer.read(), clean())
    sys.stdout.buffer.write(FAULTS[fault](stdout))
    sys.stderr.buffer.write(stderr)
    sys.exit(status)


# Submissions of birthyear for VPL, and what the grade and comments must hold.
VPL_SUBMISSIONS = [
    ("birthyear_scanf.c", "Grade :=>> 10.00\n", "7 of 7 sessions passed"),
    ("birthyear_trailing_space.c", "Grade :=>> 0.00\n", "a space at the end of the line"),
    ("int main( {\n", "Grade :=>> 0\n", "Comment :=>>-birthyear.c does not compile"),
]


def vpl_exact(check, folder):
    """What is wrong with VPL's evaluation by this checker, as VPL runs it."""
    failures = []
    execution_files = [check, os.path.join(folder, "birthyear"),
                       os.path.join(os.path.dirname(check), "libfixed_secret.so"),
                       os.path.join(PROJECT, "checker", "vpl", "vpl_evaluate.sh")]
    for submission, grade, comment in VPL_SUBMISSIONS:
        with tempfile.TemporaryDirectory() as jail:
            for file in execution_files:
                shutil.copy2(file, jail)
            learners = os.path.join(PROJECT, "tests", "learners")
            source = os.path.join(learners, submission)
            if os.path.exists(source):
                shutil.copy2(source, os.path.join(jail, "birthyear.c"))
            else:
                with open(os.path.join(jail, "birthyear.c"), "w", encoding="utf-8") as file:
                    file.write(submission)
            environment = clean(VPL_SUBFILES="birthyear.c", VPL_GRADEMAX="10")
            subprocess.run(["bash", "vpl_evaluate.sh"], cwd=jail, env=environment, check=True,
                           capture_output=True, timeout=120)
            evaluated = subprocess.run(["./vpl_execution"], cwd=jail, env=environment,
                                       capture_output=True, timeout=120, check=False)
            output = evaluated.stdout.decode(errors="replace")
            if not output.endswith(grade) or comment not in output:
                failures.append(f"vpl evaluation of {submission!r}: {output}")
    return failures


def classroom_check_result(check, command):
    """The result that the workflow's checking step hands the reporter, for `command`."""
    workflow = subprocess.run([check, "--export", "classroom-check", "birthyear"] + command,
                              capture_output=True, env=clean(), check=True).stdout.decode()
    step = workflow.split("        run: |\n", 1)[1].split("      - name:", 1)[0]
    script = "".join(line[10:] + "\n" for line in step.splitlines())
    with tempfile.TemporaryDirectory() as repository:
        os.mkdir(os.path.join(repository, "check"))
        shim = os.path.join(repository, "check", "check")  # the project's ./check, built already
        with open(shim, "w", encoding="utf-8") as file:
            file.write(f'#!/bin/sh\nexec {shlex.quote(os.path.abspath(check))} "$@"\n')
        os.chmod(shim, 0o755)
        output = os.path.join(repository, "github_output")
        environment = clean(GITHUB_OUTPUT=output)
        subprocess.run(["bash", "-e", "-c", script], cwd=repository, env=environment, check=True,
                       capture_output=True, timeout=120)
        with open(output, encoding="utf-8") as file:
            name, _, value = file.read().strip().partition("=")
    assert name == "result", name
    return json.loads(base64.b64decode(value))


def classroom_check(check, folder, faulty_program):
    """What is wrong with Classroom's check by this checker, as the runner and the reporter see
    it: the points are the sessions passed."""
    failures = []
    reference = os.path.join(folder, "birthyear")
    for command, status, message in [([reference], "pass", ""),
                                      ([faulty_program, "trailing-space"], "fail",
                                       "a space at the end of the line")]:
        result = classroom_check_result(check, command)
        points = sum(test["score"] for test in result["tests"])
        all_points = points == result["max_score"] == len(result["tests"])
        messages = "".join(test["message"] for test in result["tests"])
        if result["version"] != 1 or result["status"] != status or all_points != (
                status == "pass") or message not in messages:
            failures.append(f"classroom-check of {command}: {result}")
    return failures


def main():
    if sys.argv[1] == "--faulty":
        play_faulty(sys.argv[2], sys.argv[3])
    check = sys.argv[1]
    folder, faulty_program = os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    programs = sys.argv[4:]
    failures = []
    for program in programs:
        reference = os.path.join(folder, program)
        for name, grader in GRADERS.items():
            exported = subprocess.run([check, "--export", name, program] + EXPORTED,
                                      capture_output=True, env=clean(), check=False)
            if exported.returncode != 0:  # a program that the checker does not play, or that
                print(f"{name} {program}: {exported.stderr.decode().strip()}")  # has no case
                continue
            text = exported.stdout if name == "vpl" else exported.stdout.decode()
            for case, passed in grader(text, [reference]):
                if not passed:
                    failures.append(f"{name} {case}: the reference fails")
            for fault in FAULTS if program == "birthyear" else []:
                passed = all(passed for _, passed in grader(text, faulty(fault, reference)))
                if passed != ((name, fault) in UNSEEN):
                    failures.append(f"{name}: {'passes' if passed else 'fails'} {fault}")
    if "birthyear" in programs:
        failures += vpl_exact(check, folder) + classroom_check(check, folder, faulty_program)
    print("\n".join(failures) or "every grader passes the reference and fails each fault")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
