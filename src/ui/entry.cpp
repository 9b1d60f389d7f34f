/*
 * Applies one frame of key presses to a number or a text that the caller owns. intgrabber either
 * steps the number or takes it apart into magnitude and sign, edits those, and puts it together
 * again within its range. stredit works in a fixed order: clipboard, cursor movement, then typing,
 * with the cursor forced back inside the text before the steps that index by it. Between frames
 * only the two clipboards and the `negative_zero` flag are remembered here.
 */
#include "ui/entry.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/util.h"
#include "graphics/input/keyboard.h"
#include "ui/listcursor.h"

namespace zyr {
namespace {

// Neither has anything to do with the desktop's clipboard.
std::int64_t number_clipboard = 0;
std::string text_clipboard;

// +1 or -1 for a step key, else 0.
int step_from_keys(Key less, Key more) {
    // `more` is tested first, so it wins when both keys are pressed.
    if (more != Key::None && key_pressed(more)) return 1;
    return less != Key::None && key_pressed(less) ? -1 : 0;
}

// A number as it is typed: its digits and its sign are edited apart.
struct TypedNumber {
    std::int64_t magnitude = 0;
    int sign = 0;
    bool typed = false;
};

void type_digits(TypedNumber& number) {
    if (key_pressed(Key::Backspace)) {
        // Drops the last digit, so -123 becomes -12. Backspace counts as typing even on 0, which
        // also lets intgrabber cancel a waiting minus.
        number.magnitude /= 10;
        number.typed = true;
    }
    for (const char character : getinputtext()) {
        if (!is_digit(character)) continue;
        number.magnitude = number.magnitude * 10 + (character - '0');
        number.typed = true;
    }
    // Gives a minus typed earlier on 0 its effect: after "-" and then "5", the sign is still 0 and
    // the magnitude is 5, so the number becomes -5.
    if (number.sign == 0 && number.magnitude != 0 && negative_zero) number.sign = -1;
}

void type_sign(TypedNumber& number) {
    if (key_pressed(Key::Minus) || key_pressed(Key::KeypadMinus)) {
        // Zero has no sign to flip, so the minus is kept in the flag. `typed` stays false here,
        // because intgrabber clears the flag as soon as something counts as typed.
        if (number.magnitude == 0) {
            negative_zero = true;
        } else {
            number.sign = -number.sign;
            number.typed = true;
        }
    }
    if (number.sign < 0 && (key_pressed(Key::Equals) || key_pressed(Key::KeypadPlus))) {
        number.sign = 1;
        number.typed = true;
    }
}

// Returns whether a key acted on the number.
bool type_number(std::int64_t& n, std::int64_t min, std::int64_t max, bool use_clipboard) {
    TypedNumber number{.magnitude = n < 0 ? -n : n, .sign = (n > 0) - (n < 0)};
    type_digits(number);
    if (min < 0 && max > 0) type_sign(number);
    // When the range ends at 0, digits need no minus: with -100 to 0, typing 5 gives -5. When
    // `min` is not negative, the sign is ignored.
    n = min < 0 && (number.sign < 0 || max == 0) ? -number.magnitude : number.magnitude;

    // Copying does not count as typing, and it takes the number before it is brought into range. A
    // pasted number does pass through bound below.
    if (use_clipboard && copy_keychord()) number_clipboard = n;
    if (use_clipboard && paste_keychord()) {
        n = number_clipboard;
        number.typed = true;
    }
    n = bound(n, min, max);
    return number.typed;
}

constexpr std::string_view WordBreaks = " \n";
constexpr std::string_view LineBreak = "\n";

int length_of(std::string_view text) {
    return static_cast<int>(text.size());
}

std::string first_characters(const std::string& text, int count) {
    return text.substr(0, std::max(count, 0));
}

int cursor_within(std::string_view text, int insert) {
    return insert < 0 ? length_of(text) : std::min(insert, length_of(text));
}

// Passes over a break right before the cursor, so that repeated presses keep moving.
int after_previous_break(std::string_view text, int insert, std::string_view breaks) {
    // Below 2 there is nothing to search before the skipped character, and `insert - 2` would turn
    // into a huge unsigned position.
    if (insert < 2) return 0;
    // In "one two" with the cursor at 7, the search starts at index 5, finds the blank at 3 and
    // gives 4; from 4 it finds none and gives 0.
    const std::size_t found = text.find_last_of(breaks, insert - 2);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

int next_break(std::string_view text, int insert, std::string_view breaks) {
    // With no break ahead, find_first_of gives npos, which the minimum turns into the end of the
    // text.
    return static_cast<int>(std::min(text.find_first_of(breaks, insert), text.size()));
}

void move_by_character(std::string_view text, int& insert) {
    if (key_pressed(Key::Left)) insert = std::max(insert - 1, 0);
    if (key_pressed(Key::Right)) insert = std::min(insert + 1, length_of(text));
}

void move_by_word(std::string_view text, int& insert) {
    if (key_pressed(Key::Left)) insert = after_previous_break(text, insert, WordBreaks);
    // The added 1 steps over the break itself: in "one two" the cursor goes from 0 to 4, then to
    // 7, where the minimum holds it.
    if (key_pressed(Key::Right)) insert = std::min(next_break(text, insert, WordBreaks) + 1, length_of(text));
    if (key_pressed(Key::Home)) insert = 0;
    if (key_pressed(Key::End)) insert = length_of(text);
}

int lines_to_move(int numlines) {
    int move = 0;
    if (key_pressed(Key::Up)) move = -1;
    if (key_pressed(Key::Down)) move = 1;
    // A page is two lines less than the visible count. If several of these keys are pressed, the
    // last one tested wins.
    if (key_pressed(Key::PageUp)) move = -(numlines - 2);
    if (key_pressed(Key::PageDown)) move = numlines - 2;
    return move;
}

// Moves among the wrapped lines, keeping the column where it can. Returns the cursor's line.
int move_by_line(std::string_view text, int& insert, int numlines, int wrapchars) {
    const std::vector<std::string> lines = split(wordwrap(text, wrapchars));
    const int last_line = static_cast<int>(lines.size()) - 1;

    int line = 0;
    int column = insert;
    while (line <= last_line && column > length_of(lines[line])) column -= length_of(lines[line++]) + 1;
    if (line > last_line) return 0;

    if (const int move = lines_to_move(numlines); move != 0) {
        line = bound(line + move, 0, last_line);
        // Goes back the other way: from column 3 of "abc", moving down to "de" limits the column
        // to 2, and adding 3 + 1 for the line above gives 6.
        insert = std::min(column, length_of(lines[line]));
        for (int above = 0; above < line; ++above) insert += length_of(lines[above]) + 1;
    }
    return line;
}

void move_to_line_ends(std::string_view text, int& insert) {
    if (key_pressed(Key::Home)) insert = after_previous_break(text, insert, LineBreak);
    if (key_pressed(Key::End)) insert = next_break(text, insert, LineBreak);
}

void type_at_cursor(std::string& text, int& insert, int maxl, bool multiline) {
    if (key_pressed(Key::Backspace) && insert > 0) text.erase(--insert, 1);
    if (key_pressed(Key::Delete)) text.erase(insert, 1);
    // Comes after the deletions, so a full text can still be shortened.
    if (length_of(text) >= maxl || (key_pressed(Key::Space) && key_held(Key::Ctrl))) return;

    std::string typed;
    // Enter adds a line break in a text with lines and nothing otherwise; other input of that
    // frame is passed over.
    if (!key_pressed(Key::Enter)) {
        typed = first_characters(getinputtext(), maxl - insert);
    } else if (multiline) {
        typed = LineBreak;
    }
    text.insert(insert, typed);
    insert += length_of(typed);
}

}  // namespace

bool intgrabber(std::int64_t& n, std::int64_t min, std::int64_t max, Key less, Key more, GrabOptions options) {
    const std::int64_t old_value = n;
    bool typed = true;
    // A step counts as input and leaves typed digits unread for this frame. An empty range, with
    // `min` above `max`, cannot be stepped through.
    if (const int step = step_from_keys(less, more); step != 0 && min <= max) {
        n = loopvar<std::int64_t>(n, min, max, step);
    } else {
        typed = type_number(n, min, max, options.use_clipboard);
    }

    if (typed) {
        negative_zero = false;
    } else if (!options.autoclamp) {
        // type_number brings the number into range even when no key was pressed, so that has to be
        // undone here.
        n = old_value;
    }
    return options.returninput ? typed : n != old_value;
}

bool intgrabber(int& n, int min, int max, Key less, Key more, GrabOptions options) {
    std::int64_t wide = n;
    const bool result = intgrabber(wide, min, max, less, more, options);
    // The cast loses nothing: the wide result is either the old int or a number held between two
    // ints.
    n = static_cast<int>(wide);
    return result;
}

bool strgrabber(std::string& text, int maxl) {
    const std::string old_text = text;
    if (key_pressed(Key::Backspace) && !text.empty()) text.pop_back();
    // The limit applies to the whole text, so one that arrives longer than `maxl` is cut even when
    // nothing is typed.
    text = first_characters(text + getinputtext(), maxl);
    return text != old_text;
}

int stredit(std::string& text, int& insert, int maxl, int numlines, int wrapchars) {
    if (copy_keychord()) text_clipboard = text;
    // Pasting replaces the whole text rather than inserting at the cursor, which may then lie
    // beyond the new end until the next line corrects it.
    if (paste_keychord()) text = first_characters(text_clipboard, maxl);
    insert = cursor_within(text, insert);

    const bool ctrl = key_held(Key::Ctrl);
    if (ctrl) {
        move_by_word(text, insert);
    } else {
        move_by_character(text, insert);
    }

    const bool multiline = numlines > 1;
    const int line = multiline ? move_by_line(text, insert, numlines, wrapchars) : 0;
    if (multiline && !ctrl) move_to_line_ends(text, insert);
    // std::string's erase and insert throw for a position past the end, so the moved cursor is
    // checked again before typing.
    insert = cursor_within(text, insert);

    type_at_cursor(text, insert, maxl, multiline);
    return line;
}

void forget_clipboard() {
    number_clipboard = 0;
    text_clipboard.clear();
}

}  // namespace zyr
