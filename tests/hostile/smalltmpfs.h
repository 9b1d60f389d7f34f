// A small tmpfs, mounted for as long as the fixture lives, which runs out of blocks or of inodes when asked to. Only
// root may mount one, and a container may forbid even that: a test then says why it is skipped.
#pragma once

#include <fmt/core.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "harness/program.h"
#include "support/testfiles.h"

namespace zyr {

// Mounted at "small".
class SmallTmpfs {
public:
    // Of 1 MB and 400 inodes, unless the options say otherwise.
    explicit SmallTmpfs(std::string options = "size=1m,nr_inodes=400") {
        std::filesystem::create_directory(Folder);
        if (geteuid() != 0) {
            unavailable_ = "only root may mount a file system";
        } else if (run_program({"-t", "tmpfs", "-o", options, "tmpfs", Folder},
                               {.executable = "mount", .output_file = "mount.txt"})
                       .exit_code != 0) {
            unavailable_ = "this machine may not mount a file system: " + contents_of("mount.txt");
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    ~SmallTmpfs() {
        if (!unavailable_) umount2(Folder, MNT_DETACH);
    }

    const std::optional<std::string>& unavailable() const { return unavailable_; }
    std::string path() const { return absolute_path(Folder); }

    enum class RunOutOf { Blocks, Inodes };
    void run_out_of(RunOutOf what) const {
        if (what == RunOutOf::Blocks) {
            File filler = open_file(path() + "/filler", OpenMode::Write);
            while (filler.write(std::string(4096, 'f'))) {
            }
            return;
        }
        for (int file = 0; open_file(fmt::format("{}/empty{}", path(), file), OpenMode::Write); ++file) {
        }
    }

private:
    static constexpr const char* Folder = "small";

    std::optional<std::string> unavailable_;
};

}  // namespace zyr
