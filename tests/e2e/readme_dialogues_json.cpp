// Prints the README's sessions as the programs hold them, learnt from this build's programs, as
// the sessions' JSON (session_file.hpp says its form): for the browser test, its benchmark and
// people. A session that its program does not hold is named on standard error, with status 1.
#include <iostream>
#include <vector>

#include "checker/session_file.hpp"
#include "checker/sessions.hpp"
#include "programs.hpp"

int main() {
  const std::vector<sessions::Session> all = sessions::readme_sessions();
  if (all.empty()) {
    std::cerr << "readme_dialogues_json: no session in " << README_PATH << "\n";
    return 1;
  }
  std::vector<sessions::Recorded> recorded;
  for (const sessions::Session& session : all) {
    sessions::Learnt learnt = sessions::learn(session, programs::reference(session.program));
    if (!learnt.difference.empty()) {
      std::cerr << "readme_dialogues_json: " << learnt.difference << "\n";
      return 1;
    }
    recorded.push_back(
        {session.program, sessions::readme_place(session), {}, std::move(learnt.dialogue)});
  }
  std::cout << checker::sessions_json(recorded);
}
