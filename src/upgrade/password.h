// The password with which an author locks a game against the editor. The player never asks for it: it only turns the
// three old forms, from which the text can be read back, into the current one, which is a hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zyr {

// 0 for no password; otherwise nine bits of hash below a tenth that is set.
std::uint16_t passwordhash(std::string_view password);

// Stores the hash in the general data, and overwrites the third form's text.
void writepassword(std::string_view password);

std::string read_pw1_password();
std::string read_pw2_password();
std::string read_pw3_password();

// Converts the second or the third form. The first belongs to format 2, whose own step converts it.
void upgrade_password();

// For the editor's side: these work on any form.
bool checkpassword(std::string_view password);
std::string getpassword();

// Some password with that hash; "" when there can be none.
std::string generatepassword(int hash);

}  // namespace zyr
