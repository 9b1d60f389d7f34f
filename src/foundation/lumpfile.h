// Lumped archives, the form in which games are shipped: files ("lumps") laid end to end, each behind its name and size.
// Failures are logged and end the operation; a caller that needs a lump looks for the extracted file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zyr {

// Extracts every lump into `folder`, one of the player's own, under its lower-case name (see OwnName). False when the
// archive cannot be read or proves to be cut off or damaged; the lumps before the damage are extracted. False also
// where the folder has no room left, with errno ENOSPC or EDQUOT, and the log says "no space left in" the folder. A
// folder that cannot be written otherwise is only logged.
bool unlump(const std::string& archive, const std::string& folder);
// Extracts the lumps that match `mask` in any case. A mask without wildcards stops at its first lump.
void unlumpfile(const std::string& archive, std::string_view mask, const std::string& folder);
// Puts one lump of a game, which is an archive or an unlumped folder, into `folder`.
void copylump(const std::string& package, const std::string& lump, const std::string& folder,
              bool ignore_missing = false);
bool islumpfile(const std::string& archive, std::string_view mask);

// Case-sensitive. An empty mask matches everything, "?" any one character and a final "*" any rest, but a "*" that is
// followed by more needs at least one character: "*.gen" does not match ".gen".
bool matchmask(std::string_view name, std::string_view mask);

// Writes the named files of `folder` as an archive, passing over those with bad names and those that cannot be opened.
void lumpfiles(std::span<const std::string> names, const std::string& archive, const std::string& folder);
// Puts the two lumps that the file browser reads at the front, and drops temporary files.
void fixlumporder(std::vector<std::string>& names);

}  // namespace zyr
