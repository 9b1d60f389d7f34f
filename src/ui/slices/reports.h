// How the slice code reports misuse: null slices to the debug log, and whatever a script can cause to the script.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/slices/slice.h"

namespace zyr {

namespace slots {
// Reports an error against the running script command, at a script error level. By default it logs the message.
extern void (*reporterr)(std::string_view message, int level);
}  // namespace slots

void report_refusal(std::string_view message);
void report_broken_state(std::string_view message);
void report_wrong_type(const Slice& slice, std::string_view used_as);

// The number by which messages name a slice.
inline std::uintptr_t slice_address(const Slice* slice) {
    return reinterpret_cast<std::uintptr_t>(slice);
}

void log_null_pointer(const char* message);

// True for a null pointer, which is logged as `message`.
inline bool logged_if_null(const void* pointer, const char* message) {
    if (!pointer) log_null_pointer(message);
    return !pointer;
}

// The record that a change function works on, or null after reporting a null slice or one of another type.
template <typename Data>
Data* data_to_change(Slice* slice, const char* null_message, std::string_view used_as) {
    if (logged_if_null(slice, null_message)) return nullptr;
    Data* data = slice->data<Data>();
    if (!data) report_wrong_type(*slice, used_as);
    return data;
}

}  // namespace zyr
