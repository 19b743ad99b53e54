print("6/5")
