numbers = []
for i in range(10):
    numbers.append(int(input("Entrez le nombre :%d\n" % i)))
print("Max :%d" % max(numbers))
print("Min :%d" % min(numbers))
