#include "support/accounts.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "support/testfiles.h"

namespace zyr {
namespace {

// Held by the test whose accounts are in the lists, across every test program that runs at the same time.
constexpr const char* AccountsLock = "/run/lock/zyrkante-test-accounts";

// In one rename, so that no other program that reads the list meanwhile finds it half written.
void replace(const std::string& path, const std::string& text) {
    const std::string written = path + ".zyrkante-test";
    std::ofstream(written, std::ios::binary) << text;
    chmod(written.c_str(), 0644);
    std::rename(written.c_str(), path.c_str());
}

void add_lines(const std::string& path, const std::string& lines) {
    replace(path, contents_of(path) + lines);
}

// Takes out the lines that were added, wherever they now stand, and leaves the rest as it is.
void remove_lines(const std::string& path, const std::string& lines) {
    std::string text = contents_of(path);
    if (const std::size_t at = text.find(lines); at != std::string::npos) text.erase(at, lines.size());
    replace(path, text);
}

std::optional<std::string> why_ids_are_taken(std::initializer_list<uid_t> users, std::initializer_list<gid_t> groups) {
    for (const uid_t user : users) {
        if (getpwuid(user)) return "an account id of the test's is taken on this machine";
    }
    for (const gid_t group : groups) {
        if (getgrgid(group)) return "a group id of the test's is taken on this machine";
    }
    return std::nullopt;
}

}  // namespace

ScopedAccounts::ScopedAccounts(std::initializer_list<uid_t> users, std::initializer_list<gid_t> groups,
                               std::string_view passwd_lines, std::string_view group_lines) {
    if (geteuid() != 0) {
        why_not_ = "only root can add the accounts that the test asks about";
        return;
    }
    lock_.reset(open(AccountsLock, O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock_ || flock(lock_.get(), LOCK_EX) != 0) {
        why_not_ = "the lock on the test's accounts cannot be taken";
        return;
    }
    why_not_ = why_ids_are_taken(users, groups);
    if (why_not_) return;
    passwd_lines_ = passwd_lines;
    group_lines_ = group_lines;
    add_lines("/etc/passwd", passwd_lines_);
    add_lines("/etc/group", group_lines_);
}

ScopedAccounts::~ScopedAccounts() {
    if (why_not_) return;
    remove_lines("/etc/passwd", passwd_lines_);
    remove_lines("/etc/group", group_lines_);
}

}  // namespace zyr
