// Runs the outside programs that convert sound files for import. A function that gives a text gives "" on success,
// and otherwise a message for the user.
#pragma once

#include <string>
#include <vector>

namespace zyr {

// Shows a waiting box until the program ends, or until the user cancels it with Esc.
std::string spawn_and_wait(const std::string& app, const std::vector<std::string>& args);

std::string mp3_to_wav(const std::string& in_file, const std::string& out_file);
std::string wav_to_ogg(const std::string& in_file, const std::string& out_file, int quality);

// These three give the path of a helper beside the program or in its "support" folder, or "" when there is none.
std::string find_helper_app(const std::string& appname);
// Each searches only once in a run.
std::string find_madplay();
std::string find_oggenc();
bool can_convert_wav();
// The next search of each looks again, as the first of a run does.
void forget_helper_apps();

// A blank in `appname` means that it names two helpers, either of which would do.
std::string missing_helper_message(const std::string& appname);

}  // namespace zyr
