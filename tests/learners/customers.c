/*
 * Prints two fixed customers through one helper, one field to a line, and reads no input. A
 * discount of 0 is printed like any other.
 */
#include <stdio.h>

struct customer {
  int number;
  const char* name;
  const char* address;
  int discount;
  int age;
};

static void show(struct customer c) {
  printf("%d\n%s\n%s\n%d\n%d\n", c.number, c.name, c.address, c.discount, c.age);
}

int main(void) {
  struct customer first = {1000, "Morvandel", "11 Route du fdp", 10, 88};
  struct customer second = {1001, "Mor", "11 Route du fdp", 0, 88};
  show(first);
  show(second);
  return 0;
}
