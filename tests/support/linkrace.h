// A hostile process's race against the player: a name of the player's own is swapped with a link to a witness folder,
// over and over, while the player works under it; or the witness itself is exchanged with a folder of the player's
// own, once, just where the player stops to make or rename it. The witness must come through as it was.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "foundation/ownfiles/ownfolder.h"

namespace zyr {

// Every entry of a folder and below, itself included, or a file alone, as far as anybody could change it: its kind,
// rights, inode, size, time and contents.
std::map<std::string, std::string> folder_state(const std::filesystem::path& folder);

// A folder of 30 entries that nobody may change, named as the player names its own, with a private file and a
// subfolder.
std::filesystem::path make_witness(const std::filesystem::path& folder);

// Swaps whatever `target` finds with a link to the witness, with renameat2(RENAME_EXCHANGE), as fast as it can, from
// a thread of its own until it goes out of scope. The link is kept in `den`, which must be on the target's disk.
class LinkRace {
public:
    using Target = std::function<std::optional<std::filesystem::path>()>;
    LinkRace(Target target, const std::filesystem::path& witness, const std::filesystem::path& den);
    LinkRace(const LinkRace&) = delete;
    ~LinkRace();

    // How many swaps it made.
    long swaps() const { return swaps_; }

private:
    void race();

    Target target_;
    std::filesystem::path link_;
    std::atomic<bool> stop_ = false;
    std::atomic<long> swaps_ = 0;
    std::thread thread_;
};

// Exchanges a real folder with whatever stands at a path of the player's own, with renameat2(RENAME_EXCHANGE), once:
// the first time that the player reaches `step` at a path that `target` takes, until it goes out of scope. It is
// driven by slots::own_folder_step, so it lands right where the player made the folder, or is about to rename it or
// has just done so, every time.
class FolderExchange {
public:
    using Target = std::function<bool(const std::filesystem::path& path)>;
    FolderExchange(slots::FolderStep step, Target target, const std::filesystem::path& folder);
    FolderExchange(const FolderExchange&) = delete;
    ~FolderExchange();

    // The path at which it exchanged the folder, where the folder now stands; empty until then.
    const std::filesystem::path& exchanged_at() const { return exchanged_at_; }

private:
    static void at_step(slots::FolderStep step, std::string_view path);

    slots::FolderStep step_;
    Target target_;
    std::filesystem::path folder_;
    std::filesystem::path exchanged_at_;
    void (*previous_)(slots::FolderStep, std::string_view);
};

// The only working folder in the folder for temporary files, if there is one.
std::optional<std::filesystem::path> working_folder_in(const std::filesystem::path& temporary);

}  // namespace zyr
