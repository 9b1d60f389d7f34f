// Accounts and groups that a test adds to the system's lists for as long as it needs them, so that a rule about
// private and shared groups is asked about real ones.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace zyr {

class ScopedAccounts {
public:
    // Why the test cannot add accounts with these ids: it is not root, or one of them is taken. None where it can.
    static std::optional<std::string> why_not(std::initializer_list<uid_t> users, std::initializer_list<gid_t> groups);
    // Lines as /etc/passwd and /etc/group hold them, added at the end until the scope ends.
    ScopedAccounts(std::string_view passwd_lines, std::string_view group_lines);
    ScopedAccounts(const ScopedAccounts&) = delete;
    ~ScopedAccounts();

private:
    std::string passwd_;
    std::string group_;
};

}  // namespace zyr
