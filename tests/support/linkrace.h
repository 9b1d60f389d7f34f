// A hostile process's race against the real player: a name of the player's own is swapped with a link to a witness
// folder, over and over, while the player works under it. The witness must come through as it was.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>

namespace zyr {

// Every entry of a folder and below, itself included, or a file alone, as far as anybody could change it: its kind,
// rights, inode, size, time and contents.
std::map<std::string, std::string> folder_state(const std::filesystem::path& folder);

// A folder of files that nobody may change, named as the player names its own, with a private one and a subfolder.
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

// The only working folder in the folder for temporary files, if there is one.
std::optional<std::filesystem::path> working_folder_in(const std::filesystem::path& temporary);

}  // namespace zyr
