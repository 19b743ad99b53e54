print("Entrez deux nombre à échanger", flush=True)
a, b = map(int, input().split())
print(b, a, a, b, sep="\n")
