# %g, its exponent written with three digits as the exercise's console does, unless
# PRINTF_EXPONENT_DIGITS=2; the numbers read one by one, wherever the lines end.
import math
import os
import re
import sys


def numbers():
    for line in sys.stdin:
        yield from (float(word) for word in line.split())


print("Entrez xa, ya, xb, yb\n", flush=True)
xa, ya, xb, yb = (value for _, value in zip(range(4), numbers()))
text = "%g" % math.sqrt((xb - xa) ** 2 + (yb - ya) ** 2)
if os.environ.get("PRINTF_EXPONENT_DIGITS") != "2":
    text = re.sub(r"e([+-])(\d\d)$", r"e\g<1>0\2", text)
print(text, end="")
