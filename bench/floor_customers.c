/* The floor for customers: its ten lines in plain C, one write(2) per line. */
#include <string.h>
#include <unistd.h>

int main(void) {
  static const char* const lines[] = {"1000\n", "Morvandel\n", "11 Route du fdp\n", "10\n", "88\n",
                                      "1001\n", "Mor\n",       "11 Route du fdp\n", "0\n",  "88\n"};
  for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
    if (write(STDOUT_FILENO, lines[i], strlen(lines[i])) < 0) {
      return 1;
    }
  }
  return 0;
}
