/*
 * Asks lstat about the name itself and stat about what it leads to, comparing both owners with the
 * effective user.
 */
#include "foundation/ownership.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace zyr {

bool belongs_to_user(std::string_view path) {
    const std::string name(path);
    struct stat named {};
    struct stat led_to {};
    return lstat(name.c_str(), &named) == 0 && named.st_uid == geteuid() && stat(name.c_str(), &led_to) == 0 &&
           led_to.st_uid == geteuid();
}

}  // namespace zyr
