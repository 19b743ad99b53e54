// Any bytes read as a sessions file: a list of sessions or one line that says what is wrong,
// never a crash or another exception; and what is read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/session_file.hpp"
#include "fuzz_check.hpp"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT: bytes as text
  std::vector<sessions::Recorded> read;
  try {
    read = checker::sessions_from_json(text);
  } catch (const checker::SessionFileError& error) {
    require(std::string_view(error.what()).find('\n') == std::string_view::npos,
            "a refusal is one line");
    return 0;
  }
  const std::vector<sessions::Recorded> again =
      checker::sessions_from_json(checker::sessions_json(read));
  require(again.size() == read.size(), "what is written is read back whole");
  for (std::size_t session = 0; session < read.size(); ++session) {
    require(again[session] == read[session], "each session reads back unchanged");
  }
  return 0;
}
