#!/usr/bin/env python3
"""Measures the programs against their floors in one run and prints a Markdown table.

Builds the bench preset (release, with benchmarks), then:
  - simplifie on worst-case pairs beside a modulo Euclid loop (Google Benchmark);
  - guessing fed 200,000 typed-ahead entries, output to /dev/null, beside bench/floor_guessing.c;
  - customers from start to exit beside bench/floor_customers.c: wall time, and instructions
    counted by callgrind, which counts the same on a noisy machine.
  - ./check playing each program's sessions against the program itself, beside the program's own
    runs of the same sessions, all input at once: the checker's cost a session is the difference.
  - ./check --class grading a class of 30 birthyears, beside its learners run by themselves, and
    bubblewrap's cost a session.
Each wall time is the median of several runs, the programs taking turns. Reports only: the
goals are shown beside the figures, never enforced.
"""

import concurrent.futures
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench"
ENTRIES = 200_000
SECRET = 42
ROUNDS = 9
START_BATCH = 200


def build():
    for step in (["cmake", "--preset", "bench"], ["cmake", "--build", "--preset", "bench"]):
        subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def typed_ahead_entries(path):
    # Every entry draws a text: too big, then a refusal at the next turn, then too small.
    words = ["50", "150", "20"] * (ENTRIES // 3)
    words += ["50"] * (ENTRIES - 1 - len(words)) + [str(SECRET)]
    path.write_text(" ".join(words) + "\n")


def wall_time(command, stdin_path=None, env=None, repeat=1):
    """Seconds for `repeat` runs of `command`, output to /dev/null."""
    begin = time.perf_counter()
    for _ in range(repeat):
        with open(stdin_path or os.devnull, "rb") as stdin:
            subprocess.run(command, stdin=stdin, stdout=subprocess.DEVNULL, env=env, check=True)
    return (time.perf_counter() - begin) / repeat


def medians(commands, **options):
    """Median wall time of each command, the commands taking turns round after round."""
    samples = {name: [] for name in commands}
    for _ in range(ROUNDS):
        for name, command in commands.items():
            samples[name].append(wall_time(command, **options))
    return {name: statistics.median(values) for name, values in samples.items()}


def instructions(command):
    result = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null", *command],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=True)
    return int(re.search(r"Collected : (\d+)", result.stderr).group(1))


def google_benchmark(pattern, *options):
    """Real time of each benchmark matching `pattern`, in its own unit (the median when
    repeated)."""
    result = subprocess.run(
        [str(BUILD / "bench" / "simplifie_bench"), "--benchmark_format=json",
         f"--benchmark_filter={pattern}", *options],
        stdout=subprocess.PIPE, text=True, check=True)
    figures = {}
    for run in json.loads(result.stdout)["benchmarks"]:
        if run.get("aggregate_name", "median") == "median":
            figures[run["run_name"]] = run["real_time"]
    return figures


def programs():
    """The programs, in the README's order: each has a session there."""
    dialogues = subprocess.run([str(BUILD / "tests" / "readme_dialogues_json")],
                               stdout=subprocess.PIPE, check=True).stdout
    names = [session["program"] for session in json.loads(dialogues)["sessions"]]
    return list(dict.fromkeys(names))


def session_runs(program):
    """The program's own runs of its checker sessions, each one's input and settings; None when
    its sessions cannot be exported (guessing's game follows the program's answers)."""
    check = str(BUILD / "checker" / "check")
    exported = subprocess.run([check, "--export", "sessions", program], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    if exported.returncode != 0:
        return None
    runs = []
    for session in json.loads(exported.stdout)["sessions"]:
        typed = "".join(step["typed"] for step in session["steps"]).encode()
        runs.append((typed, dict(session["environment"])))
    return runs


def checker_figures(program):
    """Median seconds of ./check playing `program`'s sessions against the program itself, and of
    the program's own runs of them (None where they cannot be exported), and the number of
    sessions."""
    command = [str(BUILD / "checker" / "check"), program, str(BUILD / program)]
    runs = session_runs(program) or []

    def alone():
        begin = time.perf_counter()
        for typed, environment in runs:
            subprocess.run([str(BUILD / program)], input=typed, env=environment,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return time.perf_counter() - begin

    checks, own = [], []
    for _ in range(ROUNDS):
        begin = time.perf_counter()
        subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
        checks.append(time.perf_counter() - begin)
        own.append(alone())
    return (statistics.median(checks), statistics.median(own) if runs else None,
            max(len(runs), 1))


def checker_table():
    print("| `./check <program>` against the program itself | Sessions | Whole (ms) "
          "| The program's own runs (ms) | The checker's cost a session (ms) |")
    print("|---|---|---|---|---|")
    for program in programs():
        whole, own, sessions = checker_figures(program)
        own_text = "" if own is None else f"{own * 1e3:.1f}"
        cost = (whole - (own or 0)) / sessions
        print(f"| `{program}` | {sessions} | {whole * 1e3:.1f} | {own_text} | {cost * 1e3:.1f} |")
    print("\nGoals: the whole under 1 s; the checker's cost at most 5 ms a session.")


# A class of birthyear's versions as learners hand them in: the right ones of tests/learners in
# turn, C, C++ and Python, and one that never ends.
CLASS_SIZE = 30
CLASS_ROUNDS = 3
LEARNERS = ROOT / "tests" / "learners"
RIGHT_VERSIONS = ["birthyear_scanf.c", "birthyear_fgets.c", "birthyear_cin.cpp",
                  "birthyear_cin_tied.cpp", "birthyear_regex.py", "birthyear_debug.py"]
NEVER_ENDS = "birthyear_never_ends.c"


# The class is checked with the system's tools, whatever the caller's PATH holds: a pyenv shim
# for python3 would cost its own 0.3 s a start.
SYSTEM_PATH = {"PATH": "/usr/local/bin:/usr/bin:/bin"}


def hand_in_a_class(folder):
    for number in range(CLASS_SIZE - 1):
        version = RIGHT_VERSIONS[number % len(RIGHT_VERSIONS)]
        shutil.copy(LEARNERS / version, folder / f"learner {number:02d}{Path(version).suffix}")
    shutil.copy(LEARNERS / NEVER_ENDS, folder / f"learner {CLASS_SIZE - 1:02d}.c")


def class_seconds():
    """Median seconds of ./check --class grading the class, every core at work."""
    with tempfile.TemporaryDirectory() as scratch:
        hand_in_a_class(Path(scratch))
        command = [str(BUILD / "checker" / "check"), "--class", scratch, "birthyear"]
        return statistics.median(wall_time_of(command, SYSTEM_PATH) for _ in range(CLASS_ROUNDS))


def class_floor_seconds():
    """Median seconds that the class's right learners take by themselves, without the checker:
    each built with -O2 (or its Python run) and run once a session on its input, every core at
    work. The one that never ends is left out: it costs its time limit by design."""
    runs = session_runs("birthyear")

    def by_itself(version):
        with tempfile.TemporaryDirectory() as scratch:
            program = str(Path(scratch) / "program")
            source = str(LEARNERS / version)
            compilers = {".c": ["cc", "-O2", "-o", program, source, "-lm"],
                         ".cpp": ["c++", "-std=c++17", "-O2", "-o", program, source]}
            suffix = Path(version).suffix
            if suffix in compilers:
                subprocess.run(compilers[suffix], env=SYSTEM_PATH, check=True)
            command = [program] if suffix in compilers else ["python3", source]
            for typed, environment in runs:
                subprocess.run(command, input=typed, env=dict(environment, **SYSTEM_PATH),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    versions = [RIGHT_VERSIONS[number % len(RIGHT_VERSIONS)] for number in range(CLASS_SIZE - 1)]

    def whole_class():
        begin = time.perf_counter()
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            list(pool.map(by_itself, versions))
        return time.perf_counter() - begin

    return statistics.median(whole_class() for _ in range(CLASS_ROUNDS))


def wall_time_of(command, environment=None):
    """Seconds of one run of `command`, whatever its status (a check that fails ends with 1)."""
    begin = time.perf_counter()
    subprocess.run(command, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=False)
    return time.perf_counter() - begin


def confinement_cost():
    """Milliseconds that bubblewrap adds to a session: ./check birthyear against the program
    itself, confined and with --no-confine, the two taking turns."""
    check, program = str(BUILD / "checker" / "check"), str(BUILD / "birthyear")
    sessions = len(session_runs("birthyear"))
    samples = {"confined": [], "unconfined": []}
    for _ in range(ROUNDS):
        samples["confined"].append(wall_time_of([check, "birthyear", program]))
        samples["unconfined"].append(wall_time_of([check, "--no-confine", "birthyear", program]))
    confined, unconfined = (statistics.median(samples[name]) for name in samples)
    return (confined - unconfined) / sessions * 1e3


def class_table():
    print("| `./check --class` | Figure | Goal |")
    print("|---|---|---|")
    print(f"| a class of {CLASS_SIZE} `birthyear`s in C, C++ and Python, one of which never "
          f"ends, {os.cpu_count()} cores (s) | {class_seconds():.1f} | <= 15 s |")
    print(f"| for scale: the same class's {CLASS_SIZE - 1} right learners by themselves, built "
          f"and run once a session, no checker (s) | {class_floor_seconds():.1f} | |")
    print(f"| bubblewrap's cost a session, against `--no-confine` (ms) | "
          f"{confinement_cost():.1f} | < 10 ms |")


def row(what, ours, floor, unit, goal, ratio=None):
    ratio = ours / floor if ratio is None else ratio
    return f"| {what} | {ours:{unit}} | {floor:{unit}} | {ratio:.2f} | {goal} |"


def main():
    build()
    env = dict(os.environ, LD_PRELOAD=str(BUILD / "checker" / "libfixed_secret.so"),
               GUESSING_SECRET=str(SECRET))
    with tempfile.TemporaryDirectory() as scratch:
        entries = Path(scratch) / "entries.txt"
        typed_ahead_entries(entries)
        game = medians({"ours": [str(BUILD / "guessing")],
                        "floor": [str(BUILD / "bench" / "floor_guessing")]},
                       stdin_path=entries, env=env)
    start = medians({"ours": [str(BUILD / "customers")],
                     "floor": [str(BUILD / "bench" / "floor_customers")]},
                    repeat=START_BATCH)
    counted = {"ours": instructions([str(BUILD / "customers")]),
               "floor": instructions([str(BUILD / "bench" / "floor_customers")])}
    reductions = google_benchmark("simplifie_worst_pairs|euclid_reduction",
                                  "--benchmark_repetitions=5",
                                  "--benchmark_report_aggregates_only=true")
    search = google_benchmark("downward_search")

    print("| Measure | Ours | Floor | Ratio | Goal |")
    print("|---|---|---|---|---|")
    print(row("`simplifie`, worst 32-bit pairs (ns a call; floor: modulo Euclid loop)",
              reductions["simplifie_worst_pairs"], reductions["euclid_reduction"], ".1f",
              "< 100 ns and ratio <= 2"))
    print(f"| for scale: downward divisor search, 1134903170/1836311903 (s) | "
          f"{next(iter(search.values())):.2f} | | | |")
    print(row(f"`guessing`, {ENTRIES:,} typed-ahead entries (ms)",
              game["ours"] * 1e3, game["floor"] * 1e3, ".1f", "ratio <= 1.5"))
    print(row("`customers`, start to exit (ms)",
              start["ours"] * 1e3, start["floor"] * 1e3, ".3f", "ratio <= 1.3"))
    print(row("`customers`, start to exit (instructions)",
              counted["ours"], counted["floor"], ",d", "ratio <= 2"))
    print()
    checker_table()
    print()
    class_table()
    return 0


if __name__ == "__main__":
    sys.exit(main())
