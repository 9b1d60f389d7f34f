/*
 * Builds three version texts, each longer one beginning with version(), so that they agree on
 * product, branch and date.
 */
#include "foundation/buildinfo.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace zyr::build {
namespace {

#ifdef __clang__
// Clang's `__VERSION__` names the compiler itself, while GCC's needs the name put before it.
constexpr std::string_view Toolchain = __VERSION__;
#else
constexpr std::string_view Toolchain = "GCC " __VERSION__;
#endif

}  // namespace

std::string version() {
    return fmt::format("{} {} {}", Product, Branch, Date);
}

std::string short_version() {
    return fmt::format("{} r{}", version(), Revision);
}

std::string long_version() {
    return fmt::format("{}.{} gfx_{}/music_{} {}", version(), Revision, fmt::join(GfxBackends, "+"), MusicBackend,
                       Toolchain);
}

}  // namespace zyr::build
