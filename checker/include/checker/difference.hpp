#pragma once

// What a difference between the output expected and the program's is, beyond its bytes: the
// whole lines with a caret under the column where they part, and, in words, what no escape
// shows or what a learner would not see at once (a letter in another encoding, a \r, a missing
// line end, a space or a tab at the end of a line, a number written in another form).

#include <string>
#include <string_view>

#include "checker/play.hpp"
#include "checker/words.hpp"

namespace checker {

/// Bytes shown in a verdict: `bytes` made visible, the first `most_bytes_shown` of them, and
/// then how many there are in all.
std::string shown_bytes(std::string_view bytes, Language language);

/// What no escape shows of the difference in `verdict`, in words; "" when there is nothing to say.
std::string difference_note(const Verdict& verdict, Language language);

/// The whole expected and written lines where `verdict` parts them, and a caret under the
/// column, each line indented by two spaces.
std::string difference_lines(const Verdict& verdict, Language language);

}  // namespace checker
