/*
 * Writes a process number and a running count into a name's fixed-length tail and recognises such
 * names by that tail alone, without touching the disk. The count is the one shared state, atomic
 * so that threads never draw the same number. The retry loop knows nothing of the spelling:
 * callers bring the names and the making, and errno tells it whether to go on.
 */
#include "foundation/ownfiles/temporarynames.h"

#include <fmt/core.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>

#include "foundation/util.h"

namespace zyr {

namespace {

constexpr std::string_view TemporaryEnding = ".tmp";

// NAME.~zyrkante-PPPPPPPP-CCCCCCCC.tmp: the process and a count of this process's names, in lower-case hexadecimal.
struct UniqueSpelling {
    static constexpr std::string_view Mark = ".~zyrkante-";
    static constexpr std::size_t Digits = 8;
    static constexpr std::size_t Length = Mark.size() + Digits + 1 + Digits + TemporaryEnding.size();

    static std::string spell(std::string_view name, unsigned process, unsigned count) {
        // Process 1234 and count 1 turn "a" into "a.~zyrkante-000004d2-00000001.tmp", whose tail
        // is 32 characters long.
        return fmt::format("{}{}{:08x}-{:08x}{}", name, Mark, process, count, TemporaryEnding);
    }
    // The NAME of a unique name, or nothing for any other name.
    static std::optional<std::string_view> stem(std::string_view name) {
        const auto hexadecimal = [](std::string_view text) {
            return std::ranges::all_of(text, [](char c) { return is_digit(c) || (c >= 'a' && c <= 'f'); });
        };
        // Refuses an empty NAME too, and keeps the subtraction below from wrapping round.
        if (name.size() <= Length || !name.ends_with(TemporaryEnding)) return std::nullopt;
        const std::string_view tail = name.substr(name.size() - Length);
        const std::string_view numbers = tail.substr(Mark.size(), Digits + 1 + Digits);
        if (!tail.starts_with(Mark) || numbers[Digits] != '-' || !hexadecimal(numbers.substr(0, Digits)) ||
            !hexadecimal(numbers.substr(Digits + 1))) {
            return std::nullopt;
        }
        return name.substr(0, name.size() - Length);
    }
};

}  // namespace

std::string unique_temporary_spelling(std::string_view name) {
    static std::atomic<unsigned> count = 0;
    return UniqueSpelling::spell(name, static_cast<unsigned>(getpid()), ++count);
}

bool is_unique_temporary_name(std::string_view name) {
    return UniqueSpelling::stem(name).has_value();
}

std::string_view beside_temporary(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0, and the whole path is the name.
    const std::size_t start = path.rfind('/') + 1;
    const std::optional<std::string_view> stem = UniqueSpelling::stem(path.substr(start));
    return stem ? path.substr(0, start + stem->size()) : path;
}

bool make_under_new_name(const std::function<std::string()>& next_name,
                         const std::function<bool(const std::string& name)>& make, int attempts) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (make(next_name())) return true;
        // So `make` must leave errno as its own failure set it, past any cleanup.
        if (errno != EEXIST) return false;
    }
    // Matters where `attempts` is 0 or less, since no try has then set errno.
    errno = EEXIST;
    return false;
}

}  // namespace zyr
