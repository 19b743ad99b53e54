/*
 * Stores ten integers, prompting for each by its index, then looks for the largest and smallest.
 */
#include <iostream>
using namespace std;

int main() {
  int t[10];
  for (int i = 0; i < 10; i++) {
    cout << "Entrez le nombre :" << i << endl;
    cin >> t[i];
  }
  // Starting from t[0], not 0, keeps the maximum right when all ten numbers are negative.
  int max = t[0], min = t[0];
  for (int i = 1; i < 10; i++) {
    if (t[i] > max) max = t[i];
    if (t[i] < min) min = t[i];
  }
  cout << "Max :" << max << endl << "Min :" << min << endl;
}
