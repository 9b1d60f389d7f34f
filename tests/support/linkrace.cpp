#include "support/linkrace.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <stdio.h>
#include <sys/stat.h>

#include "foundation/ownfiles/ownfolder.h"
#include "support/testfiles.h"

namespace zyr {

namespace fs = std::filesystem;

namespace {

std::string entry_state(const fs::path& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) return "gone";
    std::string state = fmt::format("mode {:o} inode {} size {} time {}.{:09}", status.st_mode, status.st_ino,
                                    status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    if (S_ISREG(status.st_mode)) {
        const std::string bytes = contents_of(path.native());
        constexpr std::size_t Shown = 100;  // Longer contents are told apart by their hash.
        state += bytes.size() <= Shown ? " holding " + bytes
                                       : fmt::format(" hashing to {}", std::hash<std::string>{}(bytes));
    }
    if (S_ISLNK(status.st_mode)) state += " leading to " + fs::read_symlink(path).native();
    return state;
}

}  // namespace

std::map<std::string, std::string> folder_state(const fs::path& folder) {
    std::map<std::string, std::string> states{{".", entry_state(folder)}};
    if (!fs::is_directory(fs::symlink_status(folder))) return states;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        states[entry.path().lexically_relative(folder)] = entry_state(entry.path());
    }
    return states;
}

fs::path make_witness(const fs::path& folder) {
    const std::string bytes = "the witness's bytes, which nobody may change";
    for (const char* name : {"private", ".hidden", "notes.tmp", "playing.tmp", "archinym.lmp", "inner/deeper"}) {
        make_file((folder / name).native(), bytes);
    }
    constexpr int Entries = 30;  // With the folder "inner".
    for (int more = 7; more < Entries; ++more) make_file((folder / fmt::format("file{}", more)).native(), bytes);
    fs::permissions(folder / "private", fs::perms::owner_read | fs::perms::owner_write);
    return folder;
}

LinkRace::LinkRace(Target target, const fs::path& witness, const fs::path& den)
    : target_(std::move(target)), link_(den / "link") {
    fs::create_directories(den);
    fs::create_directory_symlink(witness, link_);
    thread_ = std::thread([this] { race(); });
}

LinkRace::~LinkRace() {
    stop_ = true;
    thread_.join();
}

// A name that the player has just removed is looked for again; so is one under which the link was removed.
void LinkRace::race() {
    std::optional<fs::path> target;
    while (!stop_) {
        if (!target) target = target_();
        if (!target) {
            std::this_thread::yield();
            continue;
        }
        if (renameat2(AT_FDCWD, target->c_str(), AT_FDCWD, link_.c_str(), RENAME_EXCHANGE) == 0) {
            ++swaps_;
        } else {
            target.reset();
        }
    }
}

namespace {
FolderExchange* active_exchange = nullptr;
}  // namespace

FolderExchange::FolderExchange(slots::FolderStep step, Target target, const fs::path& folder)
    : step_(step), target_(std::move(target)), folder_(folder), previous_(slots::own_folder_step) {
    active_exchange = this;
    slots::own_folder_step = at_step;
}

FolderExchange::~FolderExchange() {
    slots::own_folder_step = previous_;
    active_exchange = nullptr;
}

void FolderExchange::at_step(slots::FolderStep step, std::string_view path) {
    FolderExchange* const exchange = active_exchange;
    const fs::path bare = fs::path(path).lexically_normal().native().ends_with('/')
                              ? fs::path(path).lexically_normal().parent_path()
                              : fs::path(path).lexically_normal();
    if (!exchange || !exchange->exchanged_at_.empty() || step != exchange->step_ || !exchange->target_(bare)) return;
    if (renameat2(AT_FDCWD, exchange->folder_.c_str(), AT_FDCWD, bare.c_str(), RENAME_EXCHANGE) == 0) {
        exchange->exchanged_at_ = bare;
    }
}

std::optional<fs::path> working_folder_in(const fs::path& temporary) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temporary, error)) {
        if (entry.path().filename().native().starts_with("zyrkante")) return entry.path();
    }
    return std::nullopt;
}

}  // namespace zyr
