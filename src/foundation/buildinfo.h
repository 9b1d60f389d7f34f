// Who made this build and what it is called: the settings that a distributor may change, and the texts made of them.
#pragma once

#include <string>
#include <string_view>

namespace zyr::build {

// These four are fixed by hand, not taken from the clock, because the editor's must be the same to pass as a match.
inline constexpr std::string_view Product = "ZYRKANTE";
inline constexpr std::string_view Branch = "wip";
inline constexpr std::string_view Date = "20261221";
inline constexpr int Revision = 1;

// The graphics back ends in the order in which they are tried.
inline constexpr std::string_view GfxBackends[] = {"directx", "sdl", "rtwin"};
inline constexpr std::string_view MusicBackend = "sdl";
// What the version screen shows after the long version text, and on the lines below it.
inline constexpr std::string_view Flags = " Linux";
inline constexpr std::string_view NoticeLines[] = {
    "Zyrkante plays the role-playing games made with Dravik.",
    "It comes with no warranty of any kind.",
};

// Set when the program is configured; while one is empty, the sentence that would name it is left out.
extern const std::string_view ErrorReportAddress;  // Error screens ask the player to write here.
extern const std::string_view WebAddress;          // Where a newer player can be had, for a game or save newer than it.

// The prefix "r" of a tree document's XML text stands for this.
inline constexpr std::string_view XmlNamespace = "urn:zyrkante:reload";

// For each character of a game's password: hash = hash * PasswordHashFactor + character * PasswordCharacterFactor.
// The editor must use the same two.
inline constexpr int PasswordHashFactor = 37;
inline constexpr int PasswordCharacterFactor = 11;

// "ZYRKANTE wip 20261221"
std::string version();
// "ZYRKANTE wip 20261221 r1", which is compared with the editor's.
std::string short_version();
// "ZYRKANTE wip 20261221.1 gfx_directx+sdl+rtwin/music_sdl" and the compiler; the first line of the log.
std::string long_version();

}  // namespace zyr::build
