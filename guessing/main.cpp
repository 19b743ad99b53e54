#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "console/dialogue.hpp"
#include "console/failure.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "console/wrapping_arithmetic.hpp"

namespace {

constexpr std::string_view refusal = "Ceci n'est pas un nombre entre 0 et 100 ! Re-essayer\n";
constexpr std::string_view too_small = "Trop petit ! Re-essayer : \n";
constexpr std::string_view too_big = "Trop grand ! Re-essayer : \n";

void say(std::string_view text) { console::out() << text << console::line_end; }

// The player's next integer. A word that is no integer is refused (the reader drops it), then
// the read starts again; the game cannot go on once the input has ended.
std::int32_t read_entry() {
  for (;;) {
    const auto entry = console::in().read_int32();
    if (entry.status == console::ReadStatus::number) {
      return entry.value;
    }
    if (entry.status == console::ReadStatus::end_of_input) {
      console::fail_unreadable(console::integer_label, entry);
    }
    say(refusal);
  }
}

}  // namespace

int main() {
  // The C library's generator seeded from the clock in seconds, drawn once: runs started in the
  // same second play the same secret, and tests can stand in for all three calls.
  std::srand(static_cast<unsigned>(std::time(nullptr)));  // NOLINT(cert-msc32-c,cert-msc51-cpp)
  const std::int32_t nb = std::rand() % 101;              // NOLINT(cert-msc30-c,cert-msc50-cpp)
  say("donner un nombre entre 0 & 100\n");
  std::int32_t cpt = 1;
  std::int32_t nb_entre = read_entry();
  while (nb_entre != nb) {
    while (nb_entre < 0 || nb_entre > 100) {
      say(refusal);
      nb_entre = read_entry();
    }
    // Two tests in turn: the answer to "too small" is compared with the secret at once.
    if (nb_entre < nb) {
      say(too_small);
      nb_entre = read_entry();
      cpt = console::wrapping_add(cpt, 1);
    }
    if (nb_entre > nb) {
      say(too_big);
      nb_entre = read_entry();
      cpt = console::wrapping_add(cpt, 1);
    }
  }
  console::out() << "YOUPI, tavik va te sucer pour ta win en " << cpt << " coups"
                 << console::line_end;
  return 0;
}
