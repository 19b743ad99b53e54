age = int(input("Quel est ton age bro\n"))
print("Tu es nee en :" + str(2017 - age), end="")
