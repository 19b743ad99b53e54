import sys

sys.stdout.buffer.write("Entrez deux nombre à échanger\n".encode("cp1252"))
sys.stdout.flush()
a, b = map(int, input().split())
print(b, a, a, b, sep="\n")
