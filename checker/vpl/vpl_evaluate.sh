#!/bin/bash
# Moodle VPL's evaluation, exact to the byte: ./check plays every session of the exercise against
# the learner's submission on VPL's own execution server, and writes VPL's comments and grade.
#
# The activity's execution files, from this project's release build: this script, `check`, the
# program that the learners write a version of (`birthyear`, say), and for `guessing`
# `libfixed_secret.so`. VPL runs this script in a folder that holds them and the files submitted
# (VPL_SUBFILES names those); it writes vpl_execution, which VPL runs for the grade.
set -u

submitted=" ${VPL_SUBFILES:-} "
# The exercise's program: the execution file that runs and is neither the checker nor submitted.
program=
for file in *; do
  if [[ -f $file && -x $file && $file != check && $file != vpl_* && $file != *.so && $file != learner &&
    $submitted != *" $file "* ]]; then
    program=$file
  fi
done

# Writes vpl_execution, which runs the words given, each kept whole.
write_execution() {
  printf '#!/bin/bash\n' >vpl_execution
  printf '%q ' "$@" >>vpl_execution
  printf '\n' >>vpl_execution
  chmod +x vpl_execution
}

# Writes vpl_execution that says `$1`, with the lines of file `$2` below it, and grades 0.
write_refusal() {
  {
    printf '#!/bin/bash\n'
    printf 'printf %%s\\\\n %q\n' "Comment :=>>-$1" "<|--"
    printf 'head -n 20 %q\n' "$2"
    printf 'printf %%s\\\\n %q %q\n' "--|>" "Grade :=>> 0"
  } >vpl_execution
  chmod +x vpl_execution
}

# The learner's program: a C or C++ source compiled, a Python source, or a program that runs.
command=()
for file in $submitted; do
  case $file in
    *.c) gcc -O2 -o learner "$file" -lm 2>compiler.log && command=(./learner) ;;
    *.cpp | *.cc | *.cxx) g++ -std=c++17 -O2 -o learner "$file" -lm 2>compiler.log && command=(./learner) ;;
    *.py) command=(python3 "$file") ;;
    *) [[ -x $file ]] && command=("./$file") ;;
  esac
  if [[ -s compiler.log && ${#command[@]} -eq 0 ]]; then
    write_refusal "$file does not compile" compiler.log
    exit 0
  fi
done

if [[ -z $program ]]; then
  echo "none of the execution files is the exercise's program" >setup.log
  write_refusal "the activity lacks the exercise's program" setup.log
elif [[ ${#command[@]} -eq 0 ]]; then
  echo "submitted: $submitted" >setup.log
  write_refusal "nothing submitted can be run: a .c, .cpp or .py source is checked" setup.log
else
  write_execution ./check --format vpl "$program" "${command[@]}"
fi
