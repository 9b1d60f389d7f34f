// What the file browser finds out about a single file before it offers it.
#pragma once

#include <string>
#include <string_view>

#include "graphics/audio/music.h"

namespace zyr {

// MP3 files are offered as well, but must be converted before they can be played.
constexpr MusicFormats PlayableSongFormats = MusicFormats::Bam | MusicFormats::Midi | MusicFormats::Mod |
                                             MusicFormats::Ogg | MusicFormats::Xm | MusicFormats::It |
                                             MusicFormats::S3m;
constexpr MusicFormats PlayableEffectFormats = MusicFormats::Ogg | MusicFormats::Wav;

// In lower case and without the dot.
std::string lower_case_extension(std::string_view filename);

// Whether the extension names one of the formats, and the file begins as that format must.
bool validmusicfile(const std::string& file, MusicFormats typemask);

// The two variants of the MAS palette file differ only in their headers.
enum class MasFormat { Invalid, Standard, Alternate };
MasFormat mas_format(const std::string& file);

// Whether the file is a tree document that loads. `info` becomes what kind of one, or what is wrong with it.
bool browse_sanity_check_reload(const std::string& filename, std::string& info);

}  // namespace zyr
