import re
import sys

print("Quel est ton age bro", flush=True)
age = int(re.match(r"\s*([+-]?\d+)", sys.stdin.readline()).group(1))
year = (2017 - age + 2**31) % 2**32 - 2**31  # as C++'s int wraps around
print("Tu es nee en :%d" % year, end="")
