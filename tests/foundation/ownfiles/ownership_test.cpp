// Which folders another user controls.

#include "foundation/ownfiles/ownership.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zyr {
namespace {

struct Folder {
    std::string_view what;
    bool users;  // Else another user's, not root's.
    bool roots;
    mode_t mode;
    bool shared;
};

constexpr gid_t NobodysGroup = 4242421;  // No account has it, so it is nobody's private group.

constexpr Folder Folders[] = {
    {"the user's, private", true, false, 0700, false},
    {"the user's, open to read", true, false, 0755, false},
    {"the user's, that the group may write", true, false, 0770, true},
    {"the user's, that all may write", true, false, 0777, true},
    {"the user's, that all may write, sticky", true, false, 01777, false},
    {"root's, that all may write, sticky", false, true, 01777, false},
    {"root's, that all may write", false, true, 0777, true},
    {"root's, that its group may write, sticky", false, true, 01770, false},
    {"root's, closed", false, true, 0755, false},
    {"another user's, closed", false, false, 0755, true},
    {"another user's, that all may write, sticky", false, false, 01777, true},
};

TEST(Ownership, AFolderIsSharedWhereAnotherUserControlsWhatStandsInIt) {
    constexpr uid_t Root = 0;
    constexpr uid_t Another = 4321;
    for (const Folder& folder : Folders) {
        struct stat status {};
        status.st_mode = S_IFDIR | folder.mode;
        status.st_uid = folder.users ? geteuid() : folder.roots ? Root : Another;
        if (geteuid() == Root && !folder.users && !folder.roots) status.st_uid = Another;
        status.st_gid = NobodysGroup;
        EXPECT_EQ(is_shared_folder(status), folder.shared) << folder.what;
    }
}

}  // namespace
}  // namespace zyr
