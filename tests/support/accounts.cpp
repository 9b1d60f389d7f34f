#include "support/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "support/testfiles.h"

namespace zyr {
namespace {

// In one rename, so that no other program that reads the list meanwhile finds it half written.
void replace(const std::string& path, const std::string& text) {
    const std::string written = path + ".zyrkante-test";
    std::ofstream(written, std::ios::binary) << text;
    chmod(written.c_str(), 0644);
    std::rename(written.c_str(), path.c_str());
}

}  // namespace

std::optional<std::string> ScopedAccounts::why_not(std::initializer_list<uid_t> users,
                                                   std::initializer_list<gid_t> groups) {
    if (geteuid() != 0) return "only root can add the accounts that the test asks about";
    for (const uid_t user : users) {
        if (getpwuid(user)) return "an account id of the test's is taken on this machine";
    }
    for (const gid_t group : groups) {
        if (getgrgid(group)) return "a group id of the test's is taken on this machine";
    }
    return std::nullopt;
}

ScopedAccounts::ScopedAccounts(std::string_view passwd_lines, std::string_view group_lines)
    : passwd_(contents_of("/etc/passwd")), group_(contents_of("/etc/group")) {
    replace("/etc/passwd", passwd_ + std::string(passwd_lines));
    replace("/etc/group", group_ + std::string(group_lines));
}

ScopedAccounts::~ScopedAccounts() {
    replace("/etc/passwd", passwd_);
    replace("/etc/group", group_);
}

}  // namespace zyr
