#include "upgrade/password.h"

#include <algorithm>
#include <array>

#include "foundation/buildinfo.h"
#include "foundation/random.h"
#include "foundation/records.h"
#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/wordbuffer.h"
#include "upgrade/lumpedits.h"
#include "upgrade/progress.h"

namespace zyr {
namespace {

// The values of Gen::PasswordVersion. Anything lower is part of an older form.
constexpr int ThirdForm = 256;
constexpr int HashedForm = 257;

constexpr int FirstVersionWithSecondForm = 3;
constexpr int ThirdFormOffset = to_int(Gen::Password3Text) * BytesPerWord;
constexpr int ThirdFormLength = 17;

int password_form() {
    return state::gen[Gen::PasswordVersion];
}

std::string read_old_password() {
    if (password_form() == ThirdForm) return read_pw3_password();
    return state::gen[Gen::Version] >= FirstVersionWithSecondForm ? read_pw2_password() : read_pw1_password();
}

// The words "a" to "z", "aa" and so on, counted from 1.
std::string nth_word(int number) {
    constexpr int Letters = 26;
    std::string word;
    for (; number > 0; number = (number - 1) / Letters) word += static_cast<char>('a' + (number - 1) % Letters);
    return word;
}

}  // namespace

std::uint16_t passwordhash(std::string_view password) {
    constexpr unsigned Marker = 1U << 9;
    if (password.empty()) return 0;
    unsigned hash = 0;
    for (const unsigned char character : password) {
        hash = hash * build::PasswordHashFactor + character * build::PasswordCharacterFactor;
    }
    return Marker | hash % Marker;
}

void writepassword(std::string_view password) {
    state::gen[Gen::PasswordVersion] = HashedForm;
    state::gen[Gen::PasswordHash] = passwordhash(password);
    state::gen[Gen::Password3Rotation] = 0;

    std::string filler(ThirdFormLength, '\0');
    if (!password.empty()) std::ranges::generate(filler, [] { return static_cast<char>(random_below(255)); });
    str2array(filler, state::gen, ThirdFormOffset);
}

std::string read_pw1_password() {
    constexpr int First = to_int(Gen::Password1Text);
    const int length = small(state::gen[Gen::Password1Length], GenWordCount - First);
    std::string stored;
    for (int word = First; word < First + length; ++word) {
        if (in_bound(state::gen[word], 0, 255)) stored += static_cast<char>(state::gen[word]);
    }
    return rotascii(stored, -state::gen[Gen::Password1Rotation]);
}

// Each bit of the text is found elsewhere in the general data, at the place that a table of bit numbers gives.
std::string read_pw2_password() {
    constexpr int LongestPassword = 20;
    constexpr int Table = to_int(Gen::Password2BitNumbers);
    const int bit_count = bound(state::gen[Gen::Password2LastBit] + 1, 0, 8 * LongestPassword);

    std::array<int, LongestPassword / BytesPerWord> text{};
    for (int bit = 0; bit < bit_count; ++bit) {
        setbit(text, 0, bit, xreadbit(state::gen, state::gen[Table + bit], to_int(Gen::Password2Bits)));
    }
    return rotascii(array2str(text, 0, bit_count / 8), -state::gen[Gen::Password2Rotation]);
}

std::string read_pw3_password() {
    const std::string stored = array2str(state::gen, ThirdFormOffset, ThirdFormLength);
    std::string password = rotascii(stored, -state::gen[Gen::Password3Rotation]);
    std::erase_if(password, [](unsigned char character) { return character < ' '; });
    return password;
}

void upgrade_password() {
    if (password_form() == ThirdForm) {
        upgrade_message("Updating PW3 password storage format");
        writepassword(read_pw3_password());
    } else if (password_form() < ThirdForm) {
        constexpr int LastWordOfSecondForm = 359;
        upgrade_message("Updating PW2 password storage format");
        writepassword(read_pw2_password());
        clear_words(state::gen, to_int(Gen::Password2Bits), LastWordOfSecondForm);
    }
}

bool checkpassword(std::string_view password) {
    if (password_form() > HashedForm) return false;
    if (password_form() == HashedForm) return passwordhash(password) == state::gen[Gen::PasswordHash];
    return password == read_old_password();
}

std::string getpassword() {
    if (password_form() < HashedForm) return read_old_password();
    return "Random password: " + generatepassword(state::gen[Gen::PasswordHash]);
}

std::string generatepassword(int hash) {
    constexpr int WordsToTry = 20'000;  // Every word of three letters, which is enough to meet each of the 512 hashes.
    for (int number = 0; number < WordsToTry; ++number) {
        if (std::string word = nth_word(number); passwordhash(word) == hash) return word;
    }
    return "";
}

}  // namespace zyr
