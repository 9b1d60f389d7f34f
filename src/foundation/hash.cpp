/*
 * Hashes bytes four at a time, and files by folding the hash of each block into a running value.
 * The little-endian load gives the same result on every machine. A file's length seeds its hash,
 * which makes an empty file come out as 0, the value that failures return too.
 */
#include "foundation/hash.h"

#include <array>
#include <bit>

#include "foundation/debuglog.h"
#include "foundation/file.h"
#include "foundation/littleendian.h"
#include "foundation/util.h"

namespace zyr {

namespace {

constexpr std::uint32_t InitialHash = 0xBAAD1DEA;

constexpr std::uint32_t stir(std::uint32_t hash) {
    hash *= 31;
    return hash ^ std::rotl(hash, 19);
}

}  // namespace

std::uint32_t strhash(std::string_view bytes) {
    constexpr std::size_t GroupSize = sizeof(std::uint32_t);
    std::uint32_t hash = InitialHash;

    // The bytes that do not make a whole group come first, the highest first.
    const std::size_t spare = bytes.size() % GroupSize;
    // Six bytes "abcdef" leave two spare: "ab" becomes 0x6162, then "cdef" is loaded as one whole
    // group. This way no load reads past the end.
    if (spare > 0) {
        std::uint32_t group = 0;
        for (const unsigned char byte : bytes.substr(0, spare)) group = group << 8 | byte;
        hash = stir(hash ^ group);
    }
    for (std::size_t i = spare; i < bytes.size(); i += GroupSize) hash = stir(hash + load_le<std::uint32_t>(&bytes[i]));

    hash += std::rotl(hash, 2);
    hash ^= std::rotl(hash, 27);
    return hash + std::rotl(hash, 16);
}

std::uint32_t hash_file(std::string_view filename) {
    File file = open_file(filename);
    if (!file) {
        debug("hash_file: couldn't open {}", filename);
        return 0;
    }

    const std::int64_t length = file.size();
    auto hash = static_cast<std::uint32_t>(length * 257);
    std::array<char, 4096> block;
    for (std::int64_t left = length; left > 0; left -= std::ssize(block)) {
        const std::size_t count = file.read(block);
        // The last block may be partial: 5000 bytes are read as 4096 and 904. Fewer than expected
        // means a failed read, so the partial hash is dropped.
        if (count < small<std::size_t>(left, block.size())) {
            debug("hash_file: fgetiob failed!");
            return 0;
        }
        hash ^= strhash({block.data(), count});
        hash += std::rotl(hash, 5);
    }
    return hash;
}

}  // namespace zyr
