import math

print(125)
print(2 * math.pi * 5)
