/* A learner's birthyear that starts a copy of itself, which inherits its streams and waits
   forever, then hangs after its prompt: the checker must end both within its time limit. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "child") == 0) {
    Sleep(INFINITE);
  }
  char line[MAX_PATH + 16] = "\"";
  GetModuleFileNameA(NULL, line + 1, MAX_PATH);
  strcat(line, "\" child");
  STARTUPINFOA startup = {sizeof startup};
  PROCESS_INFORMATION started;
  if (!CreateProcessA(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &started)) {
    return 3;
  }
  printf("Quel est ton age bro\n");
  fflush(stdout);
  Sleep(INFINITE);
  return 0;
}
