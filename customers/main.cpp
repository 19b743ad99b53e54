/*
 * Prints two clients, numbered 1000 and 1001, the first with discount 10.
 */
#include "Client.hpp"

int main() {
  Client premier("Morvandel", "11 Route du fdp", 0, 88.0F);
  Client second("Mor", "11 Route du fdp", 0, 88.0F);
  premier.SetRemise(10);
  premier.AffichageClient();
  second.AffichageClient();
  return 0;
}
