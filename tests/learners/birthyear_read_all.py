import re
import sys

print("Quel est ton age bro", flush=True)
age = int(re.match(r"\s*([+-]?\d+)", sys.stdin.read()).group(1))
print("Tu es nee en :%d" % ((2017 - age + 2**31) % 2**32 - 2**31), end="")
