#pragma once

#include <string>
#include <string_view>

// The programs' texts are Windows-1252 bytes. They leave unchanged, except for a terminal or a
// console that shows the letters only when given another encoding.
namespace console {

/// How a writer's text leaves through its descriptor.
enum class Encoding {
  windows_1252,  // the texts' own bytes: pipes, files, and terminals in other character sets
  utf8,          // a terminal whose locale's character set (LC_ALL, LC_CTYPE, LANG) is UTF-8
  console,       // a Windows console, written in UTF-16 whatever its code page
};

/// `text`, Windows-1252 bytes, in UTF-8. The five bytes that Windows-1252 leaves undefined
/// become U+FFFD, the replacement character.
std::string windows_1252_to_utf8(std::string_view text);

/// `text`, Windows-1252 bytes, in UTF-16, with the same replacement.
std::u16string windows_1252_to_utf16(std::string_view text);

}  // namespace console
