/*
 * Asks for an age and prints 2017 minus it, with no line end after the answer.
 */
#include <iostream>
using namespace std;

int main() {
  int age;
  cout << "Quel est ton age bro" << endl;
  cin >> age;
  cout << "Tu es nee en :" << 2017 - age;
  return 0;
}
