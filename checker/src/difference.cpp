/*
 * Explains in words where and why a program's output departs from what was expected. Both public
 * functions that take a verdict start from the same three pieces: the part of the line before the
 * departure, and the expected and the written text from there on. One looks for a likely cause,
 * trying line ends, then encoding, then white space, then numbers; the other prints the two lines
 * with a caret under the departure. Each helper that writes a note answers "" when its cause does
 * not apply, which lets the search go on, and a "" at the end means that no cause was recognised.
 */
#include "checker/difference.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "console/encoding.hpp"
#include "fast_float/fast_float.h"

namespace checker {

namespace {

// How many bytes of a text a verdict shows: a flood is cut, its size said.
constexpr std::size_t most_bytes_shown = 160;

constexpr Words bytes_in_all{"... ({} bytes in all)", "... ({} octets en tout)"};
// The placeholders take, in this order, the letter, its UTF-8 bytes and the expected Windows-1252
// byte; a translation has to keep that order.
constexpr Words utf8_note{"wrote {} as UTF-8 ({}) where the program writes Windows-1252 {}",
                          "{} écrit en UTF-8 ({}) là où le programme écrit en Windows-1252 {}"};
constexpr Words crlf_note{
    "a \\r before the line end: the program ends its lines with \\n alone",
    "un \\r avant la fin de ligne : le programme finit ses lignes par \\n seul"};
constexpr Words missing_line_end{"the line end is missing", "la fin de ligne manque"};
constexpr Words space_at_line_end{"a space at the end of the line, where the program writes none",
                                  "une espace en fin de ligne, là où le programme n'en écrit pas"};
constexpr Words tab_at_line_end{
    "a tab at the end of the line, where the program writes none",
    "une tabulation en fin de ligne, là où le programme n'en écrit pas"};
constexpr Words missing_space{"a space is missing here", "il manque une espace ici"};
constexpr Words tab_for_space{"a tab where the program writes a space",
                              "une tabulation là où le programme écrit une espace"};
constexpr Words space_for_tab{"a space where the program writes a tab",
                              "une espace là où le programme écrit une tabulation"};
constexpr Words decimal_comma{"a decimal comma where the program writes a decimal point",
                              "une virgule décimale là où le programme écrit un point"};
constexpr Words decimal_point{"a decimal point where the program writes a decimal comma",
                              "un point décimal là où le programme écrit une virgule"};
constexpr Words exponent_digits{
    "the same number, but the program writes {} digits in an exponent ({})",
    "le même nombre, mais le programme écrit {} chiffres d'exposant ({})"};
constexpr Words significant_digits{
    "the program writes {} significant digits ({}), as C++'s cout and printf's %g do",
    "le programme écrit {} chiffres significatifs ({}), comme cout en C++ et %g de printf"};
// Serves for any equal value whose exponents have as many digits, so for 2.50 against 2.5 as well
// as for 0.5 against .5.
constexpr Words leading_zeros{"the same number, but the program writes it {}",
                              "le même nombre, mais le programme l'écrit {}"};
constexpr Words expected_line{"expected line", "ligne attendue"};
// The spaces at the end make both labels equally wide, 13 columns in English and 14 in French, so
// that the two quoted lines align and one caret fits both.
constexpr Words written_line{"written line ", "ligne écrite  "};

// The line of `text` up to its first line end, which it keeps.
std::string_view first_line(std::string_view text) {
  const std::size_t end = text.find('\n');
  return end == std::string_view::npos ? text : text.substr(0, end + 1);
}

// The comma is taken in so that 3,14 stays one number, and e, + and - for exponents; the cast
// keeps isdigit defined for bytes beyond ASCII.
bool is_number_part(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0 ||
         std::string_view(".,eE+-").find(c) != std::string_view::npos;
}

// The number that stands around byte `at` of `line`, as written; "" where none does.
std::string_view number_at(std::string_view line, std::size_t at) {
  // Goes back from `at` to the start of the run, then forward to its end. In "total 0.50" with
  // `at` 8, start goes back to 6 and end reaches 10, which gives 0.50.
  std::size_t start = std::min(at, line.size());
  while (start > 0 && is_number_part(line[start - 1])) {
    --start;
  }
  std::size_t end = start;
  while (end < line.size() && is_number_part(line[end])) {
    ++end;
  }
  std::string_view number = line.substr(start, end - start);
  while (!number.empty() && (number.front() == 'e' || number.front() == 'E')) {
    number.remove_prefix(1);  // a word's last letter before the number
  }
  const bool has_digit = std::any_of(number.begin(), number.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  // A number that ends right at `at` counts too: where 1.5 and 1.50 part, the shorter one is
  // already over.
  return has_digit && at >= start && at <= end ? number : std::string_view{};
}

// `number`'s value, where it is one whole.
std::optional<double> value_of(std::string_view number) {
  double value = 0;
  const char* end = number.data() + number.size();
  const auto [stop, error] =
      fast_float::from_chars(number.data(), end, value, fast_float::chars_format::general);
  // The parse has to reach the end: 3,14 would otherwise pass as 3, read up to the comma.
  return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

// The significant digits of `number`'s mantissa: its digits after any leading zeros.
std::size_t significant_digits_of(std::string_view number) {
  const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
  std::size_t count = 0;
  // Zeros count once another digit has come before them: 0.00250 has three significant digits, and
  // a plain 0.0 has none.
  bool leading = true;
  for (const char c : mantissa) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      leading = leading && c == '0';
      count += leading ? 0 : 1;
    }
  }
  return count;
}

// The digits of `number`'s exponent; 0 where it has none.
std::size_t exponent_digits_of(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  if (e == std::string_view::npos) {
    return 0;
  }
  // The sign is not counted: e+006 has three digits.
  const std::string_view exponent = number.substr(e + 1);
  return static_cast<std::size_t>(std::count_if(exponent.begin(), exponent.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  }));
}

// `value` rounded to `digits` significant digits.
double rounded(double value, std::size_t digits) {
  // Rounds by way of decimal text, so that the result is the very double that parsing the same
  // digits gives, and number_note can compare with ==. Text that does not parse leaves the value
  // unrounded.
  std::array<char, 64> text{};
  static_cast<void>(
      std::snprintf(text.data(), text.size(), "%.*g", static_cast<int>(digits), value));
  return value_of(text.data()).value_or(value);
}

// What differs between two forms of a number, `expected` and `written`; "" when they are not
// the same number, or nothing can be said.
std::string number_note(std::string_view expected, std::string_view written, Language language) {
  // The comma cases come before the parsing, since value_of refuses a number with a comma and the
  // note would be lost.
  const bool expected_point = expected.find('.') != std::string_view::npos;
  const bool written_point = written.find('.') != std::string_view::npos;
  if (expected_point && written.find(',') != std::string_view::npos && !written_point) {
    return decimal_comma.in(language);
  }
  if (written_point && expected.find(',') != std::string_view::npos && !expected_point) {
    return decimal_point.in(language);
  }
  const std::optional<double> expected_value = value_of(expected);
  const std::optional<double> written_value = value_of(written);
  if (!expected_value || !written_value) {
    return "";
  }
  const std::size_t digits = significant_digits_of(expected);
  // Equal values differ in form alone: 1e+06 against 1e+006 has two exponent digits against three.
  if (*expected_value == *written_value) {
    if (exponent_digits_of(expected) != exponent_digits_of(written)) {
      return filled(exponent_digits.in(language),
                    {std::to_string(exponent_digits_of(expected)), std::string(expected)});
    }
    return filled(leading_zeros.in(language), {std::string(expected)});
  }
  // With 3.14159 expected and 3.1415926 written, six digits stand against eight, and the written
  // value rounded to six gives the expected one. A written 3.14 stays 3.14 when rounded to six, so
  // it gets no note.
  if (digits != significant_digits_of(written) &&
      rounded(*written_value, digits) == *expected_value) {
    return filled(significant_digits.in(language), {std::to_string(digits), std::string(expected)});
  }
  return "";
}

// The note on white space where the lines part: `expected` and `written` from there.
std::string white_space_note(std::string_view expected, std::string_view written,
                             Language language) {
  // Nothing more expected counts as a line end too, so a space after the last line's text is still
  // named.
  const bool line_ends = expected.empty() || expected.starts_with('\n');
  if (line_ends && written.starts_with(' ')) {
    return space_at_line_end.in(language);
  }
  if (line_ends && written.starts_with('\t')) {
    return tab_at_line_end.in(language);
  }
  // Whatever was written other than a tab, even nothing, means the space is missing: " b" expected
  // against "b".
  if (expected.starts_with(' ')) {
    return written.starts_with('\t') ? tab_for_space.in(language) : missing_space.in(language);
  }
  if (expected.starts_with('\t') && written.starts_with(' ')) {
    return space_for_tab.in(language);
  }
  return "";
}

// The note on a letter written in UTF-8 where the program writes Windows-1252.
std::string encoding_note(std::string_view expected, std::string_view written, Language language) {
  // ASCII bytes are the same in both encodings, so only a byte from 0x80 up can explain a
  // departure; the cast is needed where char is signed.
  if (expected.empty() || static_cast<unsigned char>(expected.front()) < 0x80) {
    return "";
  }
  // An expected é is the single byte E9; the note applies when the written text begins with its
  // UTF-8 form, C3 A9.
  const std::string letter = console::windows_1252_to_utf8(expected.substr(0, 1));
  if (!written.starts_with(letter)) {
    return "";
  }
  std::string utf8_bytes;
  for (const char byte : letter) {
    utf8_bytes += (utf8_bytes.empty() ? "" : " ") + hex(byte);
  }
  return filled(utf8_note.in(language), {letter, utf8_bytes, hex(expected.front())});
}

}  // namespace

// The limit counts raw bytes, before visible makes escapes of them: of 161 bytes, 160 are shown
// and the total follows.
std::string shown_bytes(std::string_view bytes, Language language) {
  if (bytes.size() <= most_bytes_shown) {
    return visible(bytes);
  }
  return visible(bytes.substr(0, most_bytes_shown)) + " " +
         filled(bytes_in_all.in(language), {std::to_string(bytes.size())});
}

std::string difference_note(const Verdict& verdict, Language language) {
  const std::string_view expected = verdict.expected;
  const std::string_view written = verdict.written;
  // Comes first because a carriage return before the line end would match none of the later cases.
  if (expected.starts_with('\n') && written.starts_with("\r\n")) {
    return crlf_note.in(language);
  }
  // Only when the line end is all that was still expected and the program wrote nothing more.
  if (expected == "\n" && written.empty()) {
    return missing_line_end.in(language);
  }
  for (std::string note : {encoding_note(expected, written, language),
                           white_space_note(expected, written, language)}) {
    if (!note.empty()) {
      return note;
    }
  }
  const std::size_t at = verdict.line_before.size();
  // The whole lines are rebuilt because a number may begin before the departure: 3.14159 and
  // 3.1416 part after 3.141, and the remaining 59 and 6 mean nothing alone. The numbers found are
  // views into these two strings, which must outlive them.
  const std::string expected_whole = verdict.line_before + std::string(first_line(expected));
  const std::string written_whole = verdict.line_before + std::string(first_line(written));
  const std::string_view expected_number = number_at(expected_whole, at);
  const std::string_view written_number = number_at(written_whole, at);
  if (expected_number.empty() || written_number.empty()) {
    return "";
  }
  return number_note(expected_number, written_number, language);
}

std::string difference_lines(const Verdict& verdict, Language language) {
  const std::string expected = expected_line.in(language);
  const std::string written = written_line.in(language);
  const std::string before = visible(verdict.line_before);  // its closing quote, at the caret
  // Both lines begin with the same text, so one caret serves for both. After "x=" in English it
  // stands behind 2 + 13 + 4 spaces: the indent, the label, and the quoted text, whose closing
  // quote makes up for the space after the label. The label is measured by columns_of, since the é
  // of the French one takes two bytes.
  return "  " + expected + " " +
         shown_bytes(verdict.line_before + std::string(first_line(verdict.expected)), language) +
         "\n  " + written + " " +
         shown_bytes(verdict.line_before + std::string(first_line(verdict.written)), language) +
         "\n" + std::string(2 + columns_of(written) + before.size(), ' ') + "^\n";
}

}  // namespace checker
