#include "graphics/screenshot.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/ownfiles/workingfolder.h"
#include "foundation/paths.h"
#include "graphics/backends/procptrs.h"
#include "graphics/bmp.h"
#include "graphics/input/keyboard.h"
#include "graphics/pages.h"
#include "graphics/palette.h"

namespace zyr {
namespace {

// A back end may save in any of these formats.
constexpr std::array ImageExts = {".bmp", ".png", ".jpg", ".dds"};
constexpr int LastPictureNumber = 9999;

// The pictures taken since F12 went down or last repeated. They wait in the temporary folder until it repeats.
std::vector<std::string> backlog;
int backlog_num = 0;         // Where the search for a free number resumes.
std::string backlog_folder;  // Where they are kept, chosen as F12 goes down.

// Where the pictures are kept: the current folder, unless other users control what stands there, who could have put a
// file of the user's under a picture's name or could read the pictures; then the user's private folder. "" for none.
std::string folder_for_pictures() {
    return unshared_folder_or_private("");
}

std::optional<std::string> next_free_name(const std::string& folder) {
    std::string stem = trimextension(trimpath(sourcerpg));
    if (stem.empty()) stem = "zyrkante";
    while (backlog_num <= LastPictureNumber) {
        std::string name = fmt::format("{}{:04}", stem, backlog_num++);
        const auto taken = [&](const char* extension) {
            return is_taken(OwnName(join_path(folder, name + extension)));
        };
        if (std::none_of(ImageExts.begin(), ImageExts.end(), taken)) return name;
    }
    return std::nullopt;
}

void add_to_backlog(const std::string& name) {
    screenshot(tmpdir + name);
    for (const char* extension : ImageExts) {
        if (std::string path = tmpdir + name + extension; is_taken(OwnName(path))) backlog.push_back(std::move(path));
    }
}

// A picture whose name has been taken since it was found free is not kept. Without a working folder, it was taken in
// its place.
void keep_backlog(const std::string& folder) {
    for (const std::string& path : backlog) {
        const OwnName taken(path);
        if (path == trimpath(path) && folder == ".") continue;
        if (rename_to_new(taken, OwnName(join_path(folder, trimpath(path))))) continue;
        debug("Could not keep the screenshot {}: {}", trimpath(path), get_sys_err_string());
        remove_own_file(taken);
    }
    backlog.clear();
}

void discard_backlog() {
    for (const std::string& path : backlog) remove_own_file(OwnName(path));
    backlog.clear();
    backlog_num = 0;
    backlog_folder.clear();
}

}  // namespace

void snapshot_check() {
    const int key_state = keyval(Key::F12);
    if (key_state == 0) {
        discard_backlog();
        return;
    }
    const bool only_held = key_state == KeyDown;
    if (backlog_folder.empty()) backlog_folder = folder_for_pictures();
    const std::string& folder = backlog_folder;
    if (folder.empty()) {
        debug("snapshot_check: no folder that other users cannot reach could keep the screenshot");
        return;
    }
    if (const std::optional<std::string> name = next_free_name(folder)) {
        add_to_backlog(*name);
    } else if (!only_held) {
        debug("snapshot_check: every screenshot number is taken");
    }
    if (!only_held) keep_backlog(folder);
}

void forget_screenshots() {
    backlog.clear();
    backlog_num = 0;
    backlog_folder.clear();
}

void screenshot(const std::string& name) {
    if (backend.gfx_screenshot == nullptr || backend.gfx_screenshot(name.c_str()) == 0) bmp_screenshot(name);
}

void bmp_screenshot(const std::string& name) {
    frame_export_bmp8(name + ".bmp", *vpages[vpage], intpal);
}

}  // namespace zyr
