// Which folders another user controls: by their owners, their mode bits and their access ACLs, looked at by a user
// among real accounts, with a private group of the user's own and a group that the user shares with another.

#include "foundation/ownfiles/ownership.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "foundation/ownfiles/descriptors.h"
#include "foundation/ownfiles/ownfolder.h"
#include "support/accounts.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Player = 47101;
constexpr uid_t Another = 47103;
constexpr gid_t Team = 47102;
constexpr uid_t Root = 0;

// The test's accounts: the player, whose group is private, another user, and a group that both are members of.
ScopedAccounts test_accounts() {
    return {{Player, Another},
            {Player, Another, Team},
            "zyrplayer:x:47101:47101::/nonexistent:/bin/false\nzyrother:x:47103:47103::/nonexistent:/bin/false\n",
            "zyrplayer:x:47101:\nzyrother:x:47103:\nzyrteam:x:47102:zyrplayer,zyrother\n"};
}

// An access ACL in the short text form, or none.
bool set_acl(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    acl_t list = acl_from_text(text);
    const bool set = list && acl_set_file(path.c_str(), type, list) == 0;
    if (list) acl_free(list);
    return set;
}

struct Folder {
    std::string_view what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    const char* access;  // The ACL set after the mode, or null.
    bool shared;
};

constexpr Folder Folders[] = {
    {"the user's, private", Player, Player, 0700, nullptr, false},
    {"the user's, open to read", Player, Player, 0755, nullptr, false},
    {"the user's, that its private group may write", Player, Player, 0770, nullptr, false},
    {"the user's, that a shared group may write", Player, Team, 0770, nullptr, true},
    {"the user's, that all may write", Player, Player, 0777, nullptr, true},
    {"the user's, that all may write, sticky", Player, Player, 01777, nullptr, false},
    {"root's, that all may write, sticky", Root, Root, 01777, nullptr, false},
    {"root's, that all may write", Root, Root, 0777, nullptr, true},
    {"root's, that a shared group may write, sticky", Root, Team, 01770, nullptr, false},
    {"root's, closed", Root, Root, 0755, nullptr, false},
    {"another user's, closed", Another, Another, 0755, nullptr, true},
    {"another user's, that all may write, sticky", Another, Another, 01777, nullptr, true},
    {"with an entry that lets another user write", Player, Player, 0755, "u::rwx,u:47103:rwx,g::r-x,m::rwx,o::r-x",
     true},
    {"with an entry that lets a shared group write", Player, Player, 0755, "u::rwx,g::r-x,g:47102:rwx,m::rwx,o::r-x",
     true},
    {"with an entry that lets the private group write", Player, Player, 0755, "u::rwx,g::r-x,g:47101:rwx,m::rwx,o::r-x",
     false},
    {"with an entry for the user itself", Player, Player, 0755, "u::rwx,u:47101:rwx,g::r-x,m::rwx,o::r-x", false},
    {"with another user's entry whose mask denies write", Player, Player, 0755,
     "u::rwx,u:47103:rwx,g::r-x,m::r-x,o::r-x", false},
    {"with another user's entry to read", Player, Player, 0755, "u::rwx,u:47103:r-x,g::r-x,m::r-x,o::r-x", false},
    {"with a shared owning group that only reads, beside the user's entry", Player, Team, 0755,
     "u::rwx,u:47101:rwx,g::r-x,m::rwx,o::r-x", false},
    {"with a shared owning group that writes through the entries", Player, Team, 0755, "u::rwx,g::rwx,m::rwx,o::r-x",
     true},
    {"with another user's entry, sticky and root's", Root, Root, 01755, "u::rwx,u:47103:rwx,g::r-x,m::rwx,o::r-x",
     false},
};

void open_the_way_for_the_player() {
    chmod("..", 0711);  // The test's folders are root's own.
    chmod(".", 0711);
}

TEST(Ownership, AFolderIsSharedWhereAnotherUserCanWriteInItByItsModeOrItsEntries) {
    const ScopedAccounts accounts = test_accounts();
    if (accounts.why_not()) GTEST_SKIP() << *accounts.why_not();
    open_the_way_for_the_player();
    for (std::size_t row = 0; row < std::size(Folders); ++row) {
        const Folder& folder = Folders[row];
        const std::string path = "folder" + std::to_string(row);
        fs::create_directory(path);
        ASSERT_EQ(chown(path.c_str(), folder.owner, folder.group), 0);
        ASSERT_EQ(chmod(path.c_str(), folder.mode), 0);
        if (folder.access && !set_acl(path, folder.access)) {
            GTEST_SKIP() << "the test's file system keeps no access ACLs";
        }
    }
    in_own_process([] {
        const gid_t member_of = Team;
        ASSERT_TRUE(setgroups(1, &member_of) == 0 && setgid(Player) == 0 && setuid(Player) == 0);
        for (std::size_t row = 0; row < std::size(Folders); ++row) {
            const Descriptor folder(open(("folder" + std::to_string(row)).c_str(), O_RDONLY | O_DIRECTORY));
            ASSERT_TRUE(folder) << Folders[row].what;
            EXPECT_EQ(is_shared_folder(folder.get()), Folders[row].shared) << Folders[row].what;
        }
        EXPECT_TRUE(is_private_group(Player));
        EXPECT_FALSE(is_private_group(Team));
    });
}

// With a umask that gives the group write, and a parent whose default ACL lets another user in, a folder that the
// player makes is still its own alone, and is not refused.
TEST(Ownership, AFolderThatThePlayerMakesIsPrivateWhateverTheUmaskAndTheParentsDefaults) {
    const ScopedAccounts accounts = test_accounts();
    if (accounts.why_not()) GTEST_SKIP() << *accounts.why_not();
    open_the_way_for_the_player();
    fs::create_directory("parent");
    ASSERT_EQ(chown("parent", Player, Team), 0);
    ASSERT_EQ(chmod("parent", 0755), 0);
    if (!set_acl("parent", "u::rwx,u:47103:rwx,g::rwx,m::rwx,o::r-x", ACL_TYPE_DEFAULT)) {
        GTEST_SKIP() << "the test's file system keeps no default ACLs";
    }
    in_own_process([] {
        ASSERT_TRUE(setgroups(0, nullptr) == 0 && setgid(Team) == 0 && setuid(Player) == 0);
        umask(002);
        const Descriptor parent(open("parent", O_RDONLY | O_DIRECTORY));
        const OwnFolder made = OwnFolder::make_new_in(parent.get(), "made", "parent/made");
        ASSERT_TRUE(made);
        struct stat status {};
        ASSERT_EQ(fstat(made.descriptor(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
        EXPECT_FALSE(is_shared_folder(made.descriptor()));
    });
}

}  // namespace
}  // namespace zyr
