#pragma once

#include <string_view>

namespace console {

/// Writes "<program>: <reason>" as one line on standard error and ends the process with status 1.
/// Pending standard output is dropped: callers flush first what must stay.
[[noreturn]] void fail(std::string_view reason);

}  // namespace console
