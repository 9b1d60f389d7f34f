// Commands that edit, examine, fill and show the plot strings. Positions in a string count from 1.

#include <fmt/core.h>
#include <string.h>

#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "gamedata/names.h"
#include "gamedata/textboxes.h"
#include "graphics/rgbcolor.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/partytables.h"
#include "state/scriptvalues.h"
#include "world/embedtext.h"

namespace zyr {
namespace {

// Lets scripts edit and examine the plot strings in state::plotstr, fill them from literals and
// game data, and set how they are shown. A handler usually turns its id into a pointer first,
// where null means that a bad id has been reported, and checks its other arguments before it
// changes anything. Commands that append or expand ask has_room first, so a text that would pass
// LongestPlotString leaves the old string whole. Answers go to state::scriptret, which a refused
// command leaves as it was.
constexpr int HighestStringBit = 15;
constexpr int HighestTextSlot = 303;
constexpr int LongestGlobalText = 255;

// These two report a bad id and give null.
PlotString* plot_string(int id) {
    return valid_plotstr(id) ? &state::plotstr[id] : nullptr;
}

std::string* plot_text(int id) {
    return valid_plotstr(id) ? &state::plotstr[id].s : nullptr;
}

int length_of(const std::string& text) {
    return static_cast<int>(text.size());
}

bool has_position(const std::string& text, int position) {
    // An empty string has no valid position, because the range then runs from 1 to 0.
    return in_bound(position, 1, length_of(text));
}

bool is_character_code(int code) {
    return in_bound(code, 0, UINT8_MAX);
}

// False, after reporting, when the string would grow too long. `statement` names a command that has no name.
bool has_room(const std::string& text, std::size_t added, std::string_view statement = "") {
    // A string of exactly LongestPlotString bytes is still accepted. With nothing to add, the
    // check applies to the text as it stands, which expandstring relies on.
    if (text.size() + added <= LongestPlotString) return true;
    const std::string message = fmt::format("string would be longer than {} bytes, the most", LongestPlotString);
    if (statement.empty()) {
        command_error(message, ErrorLevel::BadOperation);
    } else {
        scripterr(fmt::format("{}: {}", statement, message), ErrorLevel::BadOperation);
    }
    return false;
}

// The addition goes in whole or not at all, and the script gets the new length only when it went
// in.
void append(std::string& text, std::string_view added) {
    if (!has_room(text, added.size())) return;
    text += added;
    state::scriptret = length_of(text);
}

// Editing.

void clearstring(Args args) {
    if (std::string* text = plot_text(args[0])) text->clear();
}

void appendascii(Args args) {
    std::string* text = plot_text(args[0]);
    // The one-byte string lives until append returns, so the view passed to it stays valid.
    if (text && is_character_code(args[1])) append(*text, std::string(1, static_cast<char>(args[1])));
}

void appendnumber(Args args) {
    if (std::string* text = plot_text(args[0])) append(*text, std::to_string(args[1]));
}

void copystring(Args args) {
    std::string* text = plot_text(args[0]);
    if (text && valid_plotstr(args[1])) *text = state::plotstr[args[1]].s;
}

void concatenatestrings(Args args) {
    std::string* text = plot_text(args[0]);
    if (text && valid_plotstr(args[1])) append(*text, std::string(state::plotstr[args[1]].s));  // It may be itself.
}

void deletechar(Args args) {
    std::string* text = plot_text(args[0]);
    // Script positions are one above C++ indexes: deleting position 3 of "abcde" erases index 2
    // and leaves "abde".
    if (text && has_position(*text, args[1])) text->erase(args[1] - 1, 1);
}

void replacechar(Args args) {
    std::string* text = plot_text(args[0]);
    if (!text || !has_position(*text, args[1]) || !is_character_code(args[2])) return;
    (*text)[args[1] - 1] = static_cast<char>(args[2]);
}

void trimstring(Args args) {
    constexpr int OnlyBlanks = -1;
    std::string* text = plot_text(args[0]);
    if (!text) return;
    const int start = args[1];
    const int length = args[2];
    // A start of -1 selects blank trimming, whatever the length. The next test must come before
    // substr, which throws for a start beyond the end and would read a negative length as a huge
    // one. A start of 0 counts as 1 without shortening the piece, so start 0 and length 3 turn
    // "abcdef" into "abc".
    if (start == OnlyBlanks) {
        *text = trim(*text);
    } else if (start > length_of(*text) || length < 1) {
        text->clear();
    } else {
        *text = text->substr(large(start, 1) - 1, length);
    }
}

// Each code may bring in a whole string, so the text is expanded apart and kept only if it fits.
void expandstring(Args args) {
    std::string* text = plot_text(args[0]);
    if (!text) return;
    std::string expanded = *text;
    // Passing one byte more than the maximum lets has_room tell an overlong result from one that
    // just fits.
    embedtext(expanded, LongestPlotString + 1);
    if (has_room(expanded, 0)) *text = std::move(expanded);
}

// Examining.

void stringlength(Args args) {
    if (const std::string* text = plot_text(args[0])) state::scriptret = length_of(*text);
}

void asciifromstring(Args args) {
    const std::string* text = plot_text(args[0]);
    // Without the cast to unsigned char, byte 200 would come out as -56 where char is signed.
    if (text && has_position(*text, args[1])) state::scriptret = static_cast<unsigned char>((*text)[args[1] - 1]);
}

void numberfromstring(Args args) {
    if (const std::string* text = plot_text(args[0])) state::scriptret = str2int(*text, args[1]);
}

void stringcompare(Args args) {
    // Strings that differ write no result, so the script then sees whatever value was there
    // before.
    const std::string* text = plot_text(args[0]);
    // Games compare this result with -1.
    if (text && valid_plotstr(args[1]) && *text == state::plotstr[args[1]].s) state::scriptret = -1;
}

void searchstring(Args args) {
    const std::string* text = plot_text(args[0]);
    // The second id is looked up only if the first was good, so at most one bad id is reported.
    const std::string* sought = text ? plot_text(args[1]) : nullptr;
    // An empty text has to be turned away here, since the start below is bounded by 1 and the
    // text's length.
    if (!sought || sought->empty() || text->empty()) return;
    // glibc's search takes time in proportion to the two lengths, whatever the text; a plain search may take their
    // product.
    const std::size_t start = bound(args[2], 1, length_of(*text)) - 1;
    // The lengths are explicit, so a zero byte, which appendascii can store, does not end the
    // search. The pointer found is turned back into a position in the whole text: looking for "an"
    // in "banana" from position 3 starts at index 2, finds index 3 and answers 4.
    const void* found = memmem(text->data() + start, text->size() - start, sought->data(), sought->size());
    if (found) state::scriptret = static_cast<int>(static_cast<const char*>(found) - text->data()) + 1;
}

// Filling from the script and from the game's data.

// `statement` is how the script's source spells the command, which has no name there.
std::optional<std::string> literal_for_string(Args args, std::string_view statement) {
    // The id is checked here and not by plot_text, so that the statement can be passed along for
    // the report.
    if (!bound_arg(args[0], 0, PlotStringCount - 1, "string ID", ErrorLevel::Bound, statement)) return std::nullopt;
    return script_string_literal(args[1]);
}

void setstringfromtable(Args args) {
    constexpr std::string_view Statement = R"($# = "...")";
    auto literal = literal_for_string(args, Statement);
    // The length is checked before the move, so a literal that is too long leaves the old string
    // in place.
    if (literal && has_room("", literal->size(), Statement)) state::plotstr[args[0]].s = std::move(*literal);
}

void appendstringfromtable(Args args) {
    constexpr std::string_view Statement = R"($# + "...")";
    const auto literal = literal_for_string(args, Statement);
    // The id was checked by literal_for_string, so the string is indexed directly. Unlike append,
    // this command does not hand the new length to the script.
    std::string* text = literal ? &state::plotstr[args[0]].s : nullptr;
    if (text && has_room(*text, literal->size(), Statement)) *text += *literal;
}

// The value arrives as a copy of its own, so moving it into the target leaves the source intact.
// The result of 1 tells the script that the text was set.
void deliver(std::string& text, std::string value) {
    text = std::move(value);
    state::scriptret = 1;
}

void getheroname(Args args) {
    std::string* text = plot_text(args[0]);
    if (text && valid_hero_party(args[1])) deliver(*text, state::names[args[1]]);
}

void setheroname(Args args) {
    const std::string* text = plot_text(args[0]);
    // The hero's name is the target here and the plot string the source, the reverse of
    // getheroname.
    if (text && valid_hero_party(args[1])) deliver(state::names[args[1]], *text);
}

void getitemname(Args args) {
    std::string* text = plot_text(args[0]);
    if (text && valid_item(args[1])) deliver(*text, readitemname(args[1]));
}

void getmapname(Args args) {
    std::string* text = plot_text(args[0]);
    // The zyr:: prefix reaches the function of the enclosing namespace; the bare name would mean
    // this handler.
    if (text && in_bound(args[1], 0, state::gen[Gen::MaxMap])) deliver(*text, zyr::getmapname(args[1]));
}

// This names the attack after the one asked for. Games allow for that.
void getattackname(Args args) {
    std::string* text = plot_text(args[0]);
    if (text && in_bound(args[1], 0, state::gen[Gen::MaxAttack])) deliver(*text, readattackname(args[1] + 1));
}

void attack_name(Args args) {
    std::string* text = plot_text(args[0]);
    // Attacks count from 1 here, so 5 reads record 4, while getattackname reads record 6 for the
    // same number.
    if (text && valid_attack_from_1(args[1])) deliver(*text, readattackname(args[1] - 1));
}

void getglobalstring(Args args) {
    std::string* text = plot_text(args[0]);
    if (text && in_bound(args[1], 0, HighestTextSlot)) deliver(*text, readglobalstring(args[1], "", LongestGlobalText));
}

void getsongname(Args args) {
    std::string* text = plot_text(args[0]);
    // This bypasses deliver, so the script's result does not change even when the name is set.
    if (text && args[1] >= 0) *text = zyr::getsongname(args[1]);
}

void stringfromtextbox(Args args) {
    constexpr int KeepCodes = -1;
    std::string* text = plot_text(args[0]);
    if (!text) return;
    // Box and line numbers out of range are pulled to the nearest valid one and not refused, so
    // box -3 reads box 0.
    const TextBox box = loadtextbox(bound(args[1], 0, state::gen[Gen::MaxTextBox]));
    *text = box.text[bound(args[2], 0, TextBoxLineCount - 1)];
    // Every value except -1 expands the codes, 0 included. Expansion comes before trimming, so
    // blanks that a code brings in at either end are trimmed as well.
    if (args[3] != KeepCodes) embedtext(*text);
    *text = trim(*text);
}

// Showing.

void positionstring(Args args) {
    PlotString* string = plot_string(args[0]);
    if (!string) return;
    string->x = args[1];
    string->y = args[2];
}

template <int PlotString::*Coordinate>
void get_position(Args args) {
    if (const PlotString* string = plot_string(args[0])) state::scriptret = string->*Coordinate;
}

void stringcolor(Args args) {
    PlotString* string = plot_string(args[0]);
    if (!string) return;
    // Colours are clamped into the palette, whereas positionstring stores its coordinates just as
    // given.
    string->col = bound(args[1], 0, MasterPaletteSize - 1);
    string->bgcol = bound(args[2], 0, MasterPaletteSize - 1);
}

void setstringbit(Args args) {
    PlotString* string = plot_string(args[0]);
    if (!string || !in_bound(args[1], 0, HighestStringBit)) return;
    // Bit 3 gives a mask of 8, and the other bits keep their values whether this one is set or
    // cleared.
    const int mask = 1 << args[1];
    string->bits = args[2] != 0 ? string->bits | mask : string->bits & ~mask;
}

void getstringbit(Args args) {
    const PlotString* string = plot_string(args[0]);
    // The shift binds tighter than the &, so for bits of 12 and bit 2 this is 12 >> 2, or 3, and
    // then 3 & 1, which gives 1.
    if (string && in_bound(args[1], 0, HighestStringBit)) state::scriptret = string->bits >> args[1] & 1;
}

constexpr Command PlotStringCommands[] = {
    {CommandId::ClearString, clearstring},
    {CommandId::AppendAscii, appendascii},
    {CommandId::AppendNumber, appendnumber},
    {CommandId::CopyString, copystring},
    {CommandId::ConcatenateStrings, concatenatestrings},
    {CommandId::DeleteChar, deletechar},
    {CommandId::ReplaceChar, replacechar},
    {CommandId::TrimString, trimstring},
    {CommandId::ExpandString, expandstring},

    {CommandId::StringLength, stringlength},
    {CommandId::AsciiFromString, asciifromstring},
    {CommandId::NumberFromString, numberfromstring},
    {CommandId::StringCompare, stringcompare},
    {CommandId::SearchString, searchstring},

    {CommandId::SetStringFromTable, setstringfromtable},
    {CommandId::AppendStringFromTable, appendstringfromtable},
    {CommandId::GetHeroName, getheroname},
    {CommandId::SetHeroName, setheroname},
    {CommandId::GetItemName, getitemname},
    {CommandId::GetMapName, getmapname},
    {CommandId::GetAttackName, getattackname},
    {CommandId::AttackName, attack_name},
    {CommandId::GetGlobalString, getglobalstring},
    {CommandId::GetSongName, getsongname},
    {CommandId::StringFromTextBox, stringfromtextbox},

    {CommandId::PositionString, positionstring},
    {CommandId::StringX, get_position<&PlotString::x>},
    {CommandId::StringY, get_position<&PlotString::y>},
    {CommandId::StringColor, stringcolor},
    {CommandId::SetStringBit, setstringbit},
    {CommandId::GetStringBit, getstringbit},
};

}  // namespace

// The span refers to a table with static storage, so callers may keep it for as long as the
// program runs.
std::span<const Command> plot_string_commands() {
    return PlotStringCommands;
}

}  // namespace zyr
