// Accounts and groups that a test adds to the system's lists for as long as it needs them, so that a rule about
// private and shared groups is asked about real ones.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/ownfiles/descriptors.h"

namespace zyr {

class ScopedAccounts {
public:
    // Waits until no other test holds accounts of its own, then adds the lines, as /etc/passwd and /etc/group hold
    // them, to the end of those lists until the scope ends. Nothing is added where the test is not root or where one
    // of the ids is taken already.
    ScopedAccounts(std::initializer_list<uid_t> users, std::initializer_list<gid_t> groups,
                   std::string_view passwd_lines, std::string_view group_lines);
    ScopedAccounts(const ScopedAccounts&) = delete;
    ~ScopedAccounts();

    // Why nothing was added; none where the accounts are there.
    const std::optional<std::string>& why_not() const { return why_not_; }

private:
    Descriptor lock_;
    std::optional<std::string> why_not_;
    std::string passwd_lines_;
    std::string group_lines_;
};

}  // namespace zyr
