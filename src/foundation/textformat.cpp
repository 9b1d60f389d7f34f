/*
 * Formats numbers and durations as captions, and converts text to and from backslash escapes.
 * escape_nonprintable_ascii() and EscapeDecoder work from the same pair of tables, so a change to
 * these alters both directions together. The decoder reads one character at a time, and its mode
 * carries an unfinished escape from one step to the next. The remaining functions are independent
 * of each other.
 */
#include "foundation/textformat.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/debuglog.h"
#include "foundation/rounding.h"
#include "foundation/util.h"

namespace zyr {

namespace {

constexpr auto NotFound = std::string_view::npos;

// The characters that have an escape of their own, and the letters of those escapes.
constexpr std::string_view EscapedCharacters = "\\\n\r\t";
// Matched by position with EscapedCharacters: index 1 is the line feed there and "n" here. Both
// strings need the same length and order.
constexpr std::string_view EscapeLetters = "\\nrt";
constexpr std::size_t CodeDigits = 3;

// The numbers appear in the log.
enum class DecodeMode { Text = 0, AfterBackslash = 1, InCode = 2 };

// Keeps a view of the source, which must outlive it. The result is only ever appended to, so each
// decoder serves a single decode().
class EscapeDecoder {
public:
    explicit EscapeDecoder(std::string_view source) : source_(source) {}

    std::string decode() {
        for (const char character : source_) mode_ = step(character);
        // Text that ends inside an escape loses that escape: "abc\" gives "abc" and a line in the
        // log.
        if (mode_ != DecodeMode::Text) {
            debug("decode_backslash_codes: exited while parsing a backslash code (mode={})", static_cast<int>(mode_));
        }
        return result_;
    }

private:
    DecodeMode step(char character) {
        if (mode_ == DecodeMode::AfterBackslash) return begin_escape(character);
        if (mode_ == DecodeMode::InCode) return continue_code(character);
        if (character == '\\') return DecodeMode::AfterBackslash;
        result_ += character;
        return DecodeMode::Text;
    }

    DecodeMode begin_escape(char character) {
        // Codes end at 255, so none starts above 2. "\3" is thus an unknown escape and stays as
        // written.
        if (in_bound(character, '0', '2')) {
            code_ = character;
            return DecodeMode::InCode;
        }
        if (const std::size_t escape = EscapeLetters.find(character); escape != NotFound) {
            result_ += EscapedCharacters[escape];
        } else {
            result_ += {'\\', character};
        }
        return DecodeMode::Text;
    }

    // "\065" collects "0", "06" and "065", then yields character 65, "A". "\256" is over the limit
    // and is dropped. A character that is not a digit ends the code early and is used up with it,
    // not returned to the text.
    DecodeMode continue_code(char character) {
        code_ += character;
        if (is_digit(character) && code_.size() < CodeDigits) return DecodeMode::InCode;

        if (const int code = str2int(code_, -1); in_bound(code, 0, std::numeric_limits<unsigned char>::max())) {
            result_ += static_cast<char>(code);
        } else {
            debug("Bogus backslash ascii code in string \"{}\"", source_);
        }
        return DecodeMode::Text;
    }

    std::string_view source_;
    DecodeMode mode_ = DecodeMode::Text;
    std::string code_;
    std::string result_;
};

// For 3725 seconds, H, M and S give "01", "02" and "05", while h, m and s give "1", "62" and
// "3725". An unknown letter gives nothing.
std::string duration_field(int seconds, char letter) {
    const auto clock_field = [](int count) { return (count % 60 < 10 ? "0" : "") + std::to_string(count % 60); };
    const int minutes = seconds / 60;
    const int hours = minutes / 60;
    switch (letter) {
        case '%': return "%";
        case 'H': return clock_field(hours);
        case 'M': return clock_field(minutes);
        case 'S': return clock_field(seconds);
        case 'h': return std::to_string(hours);
        case 'm': return std::to_string(minutes);
        case 's': return std::to_string(seconds);
        default: return "";
    }
}

}  // namespace

// With the default format, 3725 seconds read " 62: 05". A lone "%" at the very end is dropped.
std::string seconds2str(int seconds, std::string_view format) {
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
        } else if (++i < format.size()) {
            result += duration_field(seconds, format[i]);
        }
    }
    return result;
}

// Five characters are 40 pixels wide: centred on 160 they start at 140, on 10 they are held at 0,
// and on 310 at 279.
int xstring(std::string_view text, int x) {
    constexpr int LastColumn = 319;
    const int width = static_cast<int>(text.size()) * 8;
    return small(large(x - width / 2, 0), LastColumn - width);
}

std::string defaultint(int n, std::string_view default_caption) {
    return n == -1 ? std::string(default_caption) : std::to_string(n);
}

std::string yesorno(bool yes, std::string_view yes_caption, std::string_view no_caption) {
    return iif_string(yes, yes_caption, no_caption);
}

std::string onoroff(int condition) {
    return condition < 0 ? "OFF" : "ON";
}

std::string format_percent(double fraction, int sigfigs) {
    const double percent = fraction * 100;
    int decimals = 0;
    // Zero and infinity have no usable logarithm, so they skip the digit count.
    if (percent != 0 && isfinite(percent)) {
        const int whole_digits = floor_to_int(std::log10(std::abs(percent))) + 1;
        // 0.12345 is 12.345 percent: two whole digits leave three decimals. For 0.00012 the digit
        // count is -1, and the cap holds the decimals at 5 instead of 6, giving "0.012%".
        decimals = large(small(sigfigs - whole_digits, sigfigs), 0);
    }

    std::string text = fmt::format("{:.{}f}", percent, decimals);
    // Only safe to do after a decimal point, since "100" would otherwise shrink to "1".
    if (decimals > 0) text = rtrim(rtrim(text, "0"), ".");
    // A tiny negative value can round to "-0.00000", which the trimming turns into "-0".
    return (text == "-0" ? "0" : text) + "%";
}

std::string escape_nonprintable_ascii(std::string_view text) {
    std::string result;
    for (const char character : text) {
        // The table is searched before the printable range, because the backslash lies in that
        // range and would otherwise go out unescaped and be misread by the decoder.
        if (const std::size_t escape = EscapedCharacters.find(character); escape != NotFound) {
            result += {'\\', EscapeLetters[escape]};
        } else if (in_bound(character, ' ', '~')) {
            result += character;
        } else {
            // The cast keeps bytes above 127 positive, and the padding to three digits stops a
            // digit that follows from joining the code.
            result += fmt::format("\\{:0{}}", static_cast<unsigned char>(character), CodeDigits);
        }
    }
    return result;
}

std::string decode_backslash_codes(std::string_view text) {
    return EscapeDecoder(text).decode();
}

std::string fixfilename(std::string_view text) {
    return exclusive(text, " .0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_~-");
}

}  // namespace zyr
