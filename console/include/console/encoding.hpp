#pragma once

#include <string>
#include <string_view>

// The programs' texts are Windows-1252 bytes; a terminal that shows UTF-8 gets them converted.
namespace console {

/// The character set in which a writer's descriptor takes text.
enum class Encoding { windows_1252, utf8 };

/// `text`, Windows-1252 bytes, in UTF-8. The five bytes that Windows-1252 leaves undefined
/// become U+FFFD, the replacement character.
std::string windows_1252_to_utf8(std::string_view text);

/// UTF-8 when `fd` is a terminal and the character set of the user's locale (LC_ALL, LC_CTYPE,
/// LANG) is UTF-8; Windows-1252, the texts' own bytes, for anything else (a pipe, a file, a C
/// locale). Leaves the process's locale as it was.
Encoding encoding_for(int fd);

}  // namespace console
