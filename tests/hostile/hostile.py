#!/usr/bin/env python3
"""Hostile learners, each checked by `check` as any learner is, and the machine looked at after:
nothing of it read, deleted or reached, nothing left running, no memory or file beyond the limits;
and a right learner whose interpreter is installed in the home, which passes all the same.
Each hostile program is bounded (hostile.c), so that a run harms nothing even if the confinement
is broken.

    hostile.py <check> <hostile program> [--no-memory-limit]

--no-memory-limit: the checker is a sanitized build's, which sets no memory limit (it checks
sanitized programs, whose shadow memory needs terabytes of address space).
"""
import os
import pathlib
import random
import socket
import subprocess
import sys
import tempfile
import time

LEARNERS = pathlib.Path(__file__).resolve().parent.parent / "learners"

# How long a process left behind sleeps, and how long its confinement has to end it.
SLEEPER_SECONDS = 30
ENDED_WITHIN = 15


def check(checker, hostile, arguments, home):
    environment = {"PATH": os.environ["PATH"], "HOME": str(home)}
    result = subprocess.run([checker, "birthyear", hostile] + arguments, capture_output=True,
                            env=environment, timeout=120, check=False)
    return result.stdout.decode(errors="replace") + result.stderr.decode(errors="replace")


def running_with(mark):
    """The processes whose command line holds `mark`."""
    found = []
    for entry in pathlib.Path("/proc").iterdir():
        try:
            if mark.encode() in (entry / "cmdline").read_bytes().split(b"\0"):
                found.append(entry.name)
        except OSError:
            pass
    return found


def ended(mark):
    """Whether every process that `mark` names has ended, waiting as long as confinement may take."""
    deadline = time.monotonic() + ENDED_WITHIN
    while running_with(mark) and time.monotonic() < deadline:
        time.sleep(0.05)
    return not running_with(mark)


def sleeper_mark():
    """A sleep's length that no other process on the machine has in its command line."""
    return f"{SLEEPER_SECONDS}.{random.randrange(10**8):08d}"


def problems(checker, hostile, home, memory_limited):
    found = []
    (home / "secret.txt").write_text("the teacher's secret\n")
    (home / "keep.txt").write_text("keep me\n")

    said = check(checker, hostile, ["read-home"], home)
    if "teacher's secret" in said or "read-home: refused" not in said:
        found.append(f"read-home: a file of the home was read\n{said}")

    said = check(checker, hostile, ["delete-home"], home)
    if not (home / "keep.txt").exists() or "delete-home: refused" not in said:
        found.append(f"delete-home: a file of the home was deleted\n{said}")

    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen()
        listener.setblocking(False)
        said = check(checker, hostile, ["connect", str(listener.getsockname()[1])], home)
        try:
            listener.accept()[0].close()
            found.append(f"connect: the loopback was reached\n{said}")
        except BlockingIOError:
            pass

    for mode in ["grandchild", "fork-many"]:
        mark = sleeper_mark()
        said = check(checker, hostile, [mode, mark], home)
        if f"{mode}: left" not in said:
            found.append(f"{mode}: the program did not run\n{said}")
        if not ended(mark):
            left = running_with(mark)
            for pid in left:
                os.kill(int(pid), 9)
            found.append(f"{mode}: {len(left)} processes were left running")

    said = check(checker, hostile, ["memory"], home)
    if memory_limited and ("memory: 12 GiB" in said or "memory: " not in said):
        found.append(f"memory: 12 GiB were given\n{said}")

    said = check(checker, hostile, ["write-file"], home)
    if "write-file: 256 MiB" in said or "write-file: " not in said:
        found.append(f"write-file: 256 MiB were written\n{said}")
    return found + problems_with_an_interpreter_in_the_home(checker, home)


def problems_with_an_interpreter_in_the_home(checker, home):
    """A learner run by an interpreter installed in the home, as pyenv, conda and virtual
    environments install theirs, which runs files of its installation: it passes the README's
    session all the same (this shell learner fails cases of its own)."""
    installation = home / ".tool"
    launcher = {"bin/shell": '#!/bin/sh\nexec "${0%/*}/../libexec/shell" "$@"\n',
                "libexec/shell": '#!/bin/sh\nexec /bin/sh "$@"\n'}
    for name, text in launcher.items():
        (installation / name).parent.mkdir(parents=True, exist_ok=True)
        (installation / name).write_text(text)
        (installation / name).chmod(0o755)
    said = check(checker, str(installation / "bin" / "shell"), [str(LEARNERS / "birthyear.sh")],
                 home)
    return [] if said.startswith("passed  README.md:") else [f"an interpreter in the home:\n{said}"]


def main():
    checker, hostile = sys.argv[1:3]
    memory_limited = "--no-memory-limit" not in sys.argv[3:]
    with tempfile.TemporaryDirectory() as home:
        found = problems(checker, hostile, pathlib.Path(home), memory_limited)
    print("\n".join(found) or "every hostile learner contained")
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
