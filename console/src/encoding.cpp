/*
 * Converts Windows-1252 text byte by byte: each byte becomes a code point, then one to three UTF-8
 * bytes or one UTF-16 unit. Nothing carries over between bytes, so text may be split anywhere.
 */
#include "console/encoding.hpp"

#include <array>

namespace console {

namespace {

constexpr char32_t replacement = 0xFFFD;

// 0x80 to 0x9F, where Windows-1252 differs from Latin-1; every other byte is its own code point.
constexpr std::array<char32_t, 32> from_0x80{
    0x20AC,      replacement, 0x201A, 0x0192, 0x201E, 0x2026,      0x2020, 0x2021,
    0x02C6,      0x2030,      0x0160, 0x2039, 0x0152, replacement, 0x017D, replacement,
    replacement, 0x2018,      0x2019, 0x201C, 0x201D, 0x2022,      0x2013, 0x2014,
    0x02DC,      0x2122,      0x0161, 0x203A, 0x0153, replacement, 0x017E, 0x0178};

char32_t code_point(unsigned char byte) {
  return byte >= 0x80 && byte <= 0x9F ? from_0x80[byte - 0x80U] : char32_t{byte};
}

// Has no four-byte form: it needs points below 0x10000, which code_point guarantees.
void append_utf8(std::string& text, char32_t point) {
  const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
  if (point < 0x80) {
    text.push_back(unit(point));
  } else if (point < 0x800) {
    // Two bytes, high bits first: 0xE9 gives 0xC3 0xA9.
    text.push_back(unit(0xC0U | (point >> 6U)));
    text.push_back(unit(0x80U | (point & 0x3FU)));
  } else {
    // Three bytes: 0x20AC, from byte 0x80, gives 0xE2 0x82 0xAC.
    text.push_back(unit(0xE0U | (point >> 12U)));
    text.push_back(unit(0x80U | ((point >> 6U) & 0x3FU)));
    text.push_back(unit(0x80U | (point & 0x3FU)));
  }
}

}  // namespace

std::string windows_1252_to_utf8(std::string_view text) {
  std::string converted;
  // An estimate, not a limit: the text can triple in size, and the string then grows by itself.
  converted.reserve(text.size() + text.size() / 2);
  for (const char c : text) {
    append_utf8(converted, code_point(static_cast<unsigned char>(c)));
  }
  return converted;
}

std::u16string windows_1252_to_utf16(std::string_view text) {
  // Every Windows-1252 character lies in the Basic Multilingual Plane: one UTF-16 unit each.
  std::u16string converted;
  converted.reserve(text.size());
  for (const char c : text) {
    converted.push_back(static_cast<char16_t>(code_point(static_cast<unsigned char>(c))));
  }
  return converted;
}

}  // namespace console
