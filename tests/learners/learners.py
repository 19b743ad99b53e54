#!/usr/bin/env python3
"""Learners' versions of the programs, in the languages and idioms that learners use, each
checked by `check` with the words that its verdict must hold: a right version passes, a faulty one
fails with words that name its fault. The table is the checker's record of whom it serves.

    learners.py <check> <C compiler> <C++ compiler>

Each file here is one learner's program, named after the program it writes, then its idiom. C and
C++ are compiled as a learner would, with no options but the maths library, Java with javac (where
the machine has it); the scripts are run by their interpreters.
"""
import concurrent.futures
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

# Each file, and the words that the checker's output must hold: none for a version that passes.
TABLE = {
    # birthyear
    "birthyear_scanf.c": [],
    "birthyear_fgets.c": [],
    "birthyear_cin.cpp": [],
    "birthyear_cin_tied.cpp": [],
    "birthyear_regex.py": [],
    "birthyear_debug.py": [],
    "birthyear_regex.java": [],
    "birthyear_int_input.py": ['FAILED  typed "12abc"', "ValueError",
                               "this case types letters after the number"],
    "birthyear.pl": ['FAILED  typed "-2147483648"', "this case needs 32-bit arithmetic"],
    "birthyear.sh": ['FAILED  typed "12abc"', "this case types letters after the number"],
    "birthyear_no_flush.c": ["it waited for input before flushing its output"],
    "birthyear_print.py": ["it waited for input before flushing its output"],
    "birthyear_trailing_space.c": ["a space at the end of the line"],
    "birthyear_crlf.c": ["a \\r before the line end"],
    "birthyear_space_after_colon.cpp": ['expected line "Tu es nee en :1997"',
                                        'written line  "Tu es nee en : 1997"'],
    "birthyear_off_by_one.c": ['expected line "Tu es nee en :1997"',
                               'written line  "Tu es nee en :1998"'],
    "birthyear_endl_at_end.cpp": ["after the end of what it should write", 'written  "\\n"'],
    "birthyear_prompt_on_stderr.c": ["went to its standard error, not its standard output"],
    "birthyear_read_all.py": ["reads all its input before answering"],
    "birthyear_status.cpp": ["ended with status 1, where it should end with status 0"],
    "birthyear_never_ends.c": ["wrote all it should, but did not end within"],
    # swapper
    "swapper_cin.cpp": [],
    "swapper_scanf.c": [],
    "swapper_utf8.cpp": ["as UTF-8 (C3 A0) where the program writes Windows-1252 E0"],
    "swapper_print.py": ["as UTF-8 (C3 A0) where the program writes Windows-1252 E0"],
    "swapper_split.py": ['FAILED  typed "3" "5"', "this case types the numbers on lines of its own"],
    "swapper_no_swap.c": ['expected line "7\\n"', 'written line  "3\\n"'],
    # twopoints
    "twopoints_tokens.py": [],
    "twopoints_cout.cpp": ['FAILED  typed "0 0 0 1e-5"\n',
                           "the program writes 3 digits in an exponent (1e-005)"],
    "twopoints_printf.c": ["after the end of what it should write", '".000000"'],
    # minmax
    "minmax_scanf.c": [],
    "minmax_array.cpp": [],
    "minmax_tokens.pl": [],
    "minmax_no_flush.c": ["it waited for input before flushing its output"],
    "minmax_untied.cpp": ["it waited for input before flushing its output"],
    "minmax_input.py": ['FAILED  typed "5 -3 8 0 2 7 1 9 4 6"', "ValueError",
                        "this case types the numbers on lines of its own"],
    "minmax_min_first.c": ['expected line "Max :5\\n"', 'written line  "Min :-3\\n"'],
    # the programs that read nothing
    "fractions.c": [],
    "fractions_line_end.py": ["after the end of what it should write"],
    "circle.cpp": [],
    "circle_all_digits.py": ["the program writes 6 significant digits (31.4159)"],
    "customers.c": [],
    "customers.sh": [],
    "customers_tabs.sh": ["a tab where the program writes a space"],
}

INTERPRETERS = {".py": ["python3"], ".pl": ["perl"], ".sh": ["sh"]}


def command_for(file, compilers, folder):
    """The command that runs `file`: compiled first where it is C, C++ or Java."""
    source = HERE / file
    if source.suffix == ".java":
        classes = folder / source.stem
        subprocess.run(["javac", "-d", str(classes), str(source)], check=True,
                       capture_output=True, timeout=120)
        main_class = re.search(r"class (\w+)", source.read_text()).group(1)
        return ["java", "-cp", str(classes), main_class]
    if source.suffix in compilers:
        program = folder / source.stem
        subprocess.run(compilers[source.suffix] + [str(source), "-o", str(program), "-lm"],
                       check=True, capture_output=True, timeout=120)
        return [str(program)]
    return INTERPRETERS[source.suffix] + [str(source)]


def checked(check, file, compilers, folder):
    """What is wrong with the checker's verdict on `file`; "" when it is what the table says, or
    when it is Java and the machine has no Java (which the output says)."""
    if file.endswith(".java") and not shutil.which("javac"):
        print(f"{file}: not checked, as javac is not installed")
        return ""
    program = file.split("_")[0].split(".")[0]
    command = command_for(file, compilers, folder)
    environment = {"PATH": os.environ["PATH"]}
    result = subprocess.run([check, program] + command, capture_output=True, env=environment,
                            timeout=600, check=False)
    output = result.stdout.decode("utf-8", errors="replace")
    words = TABLE[file]
    status = 1 if words else 0
    missing = [word for word in words if word not in output]
    if result.returncode != status or missing:
        return (f"{file}: status {result.returncode} (expected {status}), missing {missing}\n"
                f"{output}{result.stderr.decode(errors='replace')}")
    return ""


def main():
    check, c_compiler, cpp_compiler = sys.argv[1:4]
    compilers = {".c": [c_compiler], ".cpp": [cpp_compiler, "-std=c++17"]}
    unlisted = sorted({path.name for path in HERE.iterdir()
                       if path.is_file() and path.name != "learners.py"} - set(TABLE))
    with tempfile.TemporaryDirectory() as folder, \
            concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        problems = [problem for problem in pool.map(
            lambda file: checked(check, file, compilers, pathlib.Path(folder)), TABLE) if problem]
    problems += [f"{file}: a learner's program that the table does not list" for file in unlisted]
    print("\n".join(problems) or f"{len(TABLE)} learners' programs, each with its verdict")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
