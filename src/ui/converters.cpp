/*
 * Finds helper programs on disk, runs them as child processes behind a waiting box, and turns the
 * outcome into a message. Both conversions take the same path: check the input, look up the
 * helper, run it through spawn_and_wait, then either confirm that the output exists or delete what
 * a failed run left. The helper paths are cached for the run, so forget_helper_apps must be called
 * before a newly added helper can be noticed.
 */
#include "ui/converters.h"

#include <fmt/core.h>

#include <optional>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/process.h"
#include "graphics/input/keyboard.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "ui/boxes.h"
#include "ui/frameloop.h"

namespace zyr {
namespace {

constexpr int WaitingFrameMs = 400;
constexpr int MostDots = 4;

void draw_waiting_box(const std::string& app, int dots, int page) {
    centerbox(160, 100, 300, 36, 3, page);
    edgeprint("Please wait, running " + trimpath(app) + std::string(dots, '.'), 15, 90, uilook[UiColor::Text], page);
    edgeprint("Press ESC to cancel", 15, 100, uilook[UiColor::MenuItem], page);
}

// Keeps a helper from taking a file's name for an option.
std::string as_file_argument(const std::string& file) {
    return file.starts_with('-') ? "./" + file : file;
}

// An exit code of 0 is not enough for success; the output must also be there.
std::string check_output(const std::string& out_file, const std::string& app) {
    return isfile(out_file) ? "" : fmt::format("Could not find {}: {} must have failed", out_file, app);
}

}  // namespace

std::string spawn_and_wait(const std::string& app, const std::vector<std::string>& args) {
    ProcessHandle process = open_console_process(app, args);
    if (!process) return "Could not run " + app;

    int exit_code = 0;
    int dots = 0;
    bool running = true;
    FrameLoop(Paging::InPlace, WaitingFrameMs)
        .run(
            [&] {
                // Polls the process and picks up its exit code. `running` outlives the loop and
                // tells the two endings apart: still true means that Esc ended the wait, even if
                // Esc was pressed in the frame in which the program finished.
                running = process_running(process, &exit_code);
                // Counts 1, 2, 3, 4, 0 and round again, so the row of dots grows and then
                // vanishes.
                dots = (dots + 1) % (MostDots + 1);
                return running && !key_pressed(Key::Esc);
            },
            [&](int page) { draw_waiting_box(app, dots, page); });

    // Only a cancelled program has to be killed, but the handle is cleaned up after either ending,
    // and before any return.
    if (running) kill_process(process);
    cleanup_process(process);
    if (running) {
        setkeys();
        return "User cancelled.";
    }
    return exit_code == 0 ? "" : trimpath(app) + " reported failure.";
}

std::string mp3_to_wav(const std::string& in_file, const std::string& out_file) {
    if (!isfile(in_file)) return "mp3 to wav conversion: " + in_file + " does not exist";
    const std::string app = find_madplay();
    if (app.empty()) return "Can not read MP3 files: " + missing_helper_message("madplay");

    std::string error = spawn_and_wait(app, {"-o", "wave:" + out_file, as_file_argument(in_file)});
    if (error.empty()) return check_output(out_file, app);
    // A failed or cancelled run may have written part of the file, which must not be taken for a
    // finished one.
    safekill(out_file);
    return error;
}

std::string wav_to_ogg(const std::string& in_file, const std::string& out_file, int quality) {
    if (!isfile(in_file)) return "wav to ogg conversion: " + in_file + " does not exist";
    const std::string app = find_oggenc();
    if (app.empty()) return "Can not convert to OGG: " + missing_helper_message("oggenc and oggenc2");

    const std::vector<std::string> args = {"-q", std::to_string(quality), "-o", out_file, as_file_argument(in_file)};
    // Unlike mp3_to_wav, this drops the text from spawn_and_wait, so a cancel is also reported as
    // a failed conversion.
    if (spawn_and_wait(app, args).empty()) return check_output(out_file, app);
    safekill(out_file);
    return "wav to ogg conversion failed.";
}

std::string find_helper_app(const std::string& appname) {
    // The program's own folder is searched first, so a helper there wins over one of the same name
    // in "support".
    for (const std::string& folder : {program_folder(), join_path(program_folder(), "support")}) {
        std::string path = join_path(folder, appname);
        if (isfile(path)) return path;
    }
    return "";
}

namespace {

// No value means not searched yet, while an empty string means searched and not found. A missing
// helper is thus not looked for again on each call.
std::optional<std::string> found_madplay;
std::optional<std::string> found_oggenc;

}  // namespace

std::string find_madplay() {
    if (!found_madplay) found_madplay = find_helper_app("madplay");
    return *found_madplay;
}

std::string find_oggenc() {
    if (!found_oggenc) {
        const std::string app = find_helper_app("oggenc");
        // oggenc2 is tried only when oggenc is absent.
        found_oggenc = app.empty() ? find_helper_app("oggenc2") : app;
    }
    return *found_oggenc;
}

void forget_helper_apps() {
    found_madplay.reset();
    found_oggenc.reset();
}

bool can_convert_wav() {
    return !find_oggenc().empty();
}

std::string missing_helper_message(const std::string& appname) {
    // "madplay" gives "madplay is missing.", while "oggenc and oggenc2" contains blanks and gives
    // "oggenc and oggenc2 are both missing (only one required)."
    const bool two_helpers = appname.find(' ') != std::string::npos;
    return appname + (two_helpers ? " are both missing (only one required)." : " is missing.") +
           (appname == "zscomp" ? " Check that it is in the same folder as dravik."
                                : " Check that it is in the support folder.") +
           "\nYou are using a nightly build. Did you unzip the nightly on top of a full install of a stable release, "
           "as you are meant to?";
}

}  // namespace zyr
