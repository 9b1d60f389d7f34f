// The player's half of the conversation with the editor, which docs/editor-protocol.md describes.
#pragma once

#include <string>
#include <vector>

#include "editorlink/channel.h"

namespace zyr {

extern Channel master_channel;  // Once it has closed, nothing opens it again.
extern std::string dravik_version;
extern std::vector<std::string> modified_lumps;  // Reported by the editor and not yet dealt with, each name once.

// Learns the game and the working folder from the editor, and starts to guard that folder. Every failure is fatal.
void handshake_with_master();

// Warns when the editor is not of exactly the same build.
void check_game_dravik_versions_match();

// For slots::show_wrong_spawned_version_error: the fatal error that names both versions.
void report_wrong_spawned_version();

// Acts on every message that is waiting. When the link is gone, it offers to save the game and ends the program.
void receive_file_updates();

}  // namespace zyr
