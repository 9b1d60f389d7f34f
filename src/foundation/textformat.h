// Captions for durations, numbers and percentages, and the escapes of string-list files.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// In the format, %h, %m and %s are the whole duration in that unit; %H, %M and %S are a clock's two-digit fields.
std::string seconds2str(int seconds, std::string_view format = " %m: %S");
// The left edge that centres text of the 8-pixel font on `x` without letting it leave the screen.
int xstring(std::string_view text, int x);

// The caption for -1, else the number.
std::string defaultint(int n, std::string_view default_caption = "default");
// Caption `n` of any array of texts, or the number if there is no such caption.
template <typename Captions>
std::string caption_or_int(int n, const Captions& captions) {
    return n >= 0 && n < std::ssize(captions) ? std::string(captions[n]) : std::to_string(n);
}
std::string yesorno(bool yes, std::string_view yes_caption = "YES", std::string_view no_caption = "NO");
// What a tag condition asks of its tag: "OFF" if it is negative, else "ON".
std::string onoroff(int condition);
// A fraction as a percentage to about `sigfigs` significant figures. Whole digits are never dropped.
std::string format_percent(double fraction, int sigfigs = 5);

// Makes any bytes into one printable line, with \\, \n, \r, \t and three-digit decimal codes such as \007.
std::string escape_nonprintable_ascii(std::string_view text);
// The reverse. A broken code is logged and dropped; an unknown escape stays as it is.
std::string decode_backslash_codes(std::string_view text);

// Keeps only letters, digits, blanks and ".", "_", "~" and "-".
std::string fixfilename(std::string_view text);

}  // namespace zyr
