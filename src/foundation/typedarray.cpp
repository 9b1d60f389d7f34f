/*
 * Supplies the array templates with what they need for concrete element types: tables of functions
 * that create, compare and print an element, and the shared ends of their error paths. v_new()
 * ties an array to one of these tables by address, and the templates then call through it. Two
 * arrays match in type only if they point to the same table. A failed check ends in throw_error(),
 * which logs and aborts, so no caller has to handle a return from it.
 */
#include "foundation/typedarray.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "foundation/containers.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/paths.h"

namespace zyr {

namespace {

constexpr int InformationLevel = 1;
constexpr int FatalLevel = 6;

int pointer_compare(void* const& a, void* const& b) {
    // The function objects order even unrelated pointers, which the bare operators do not promise.
    // One of the two results is subtracted from the other, giving 1, 0 or -1.
    return std::greater<>()(a, b) - std::less<>()(a, b);
}

// Makes a new inner array set but empty. A plain T{} would be unset, and array_equal() would abort
// on it.
TypedArray<int> integer_vector_ctor() {
    return {.typetbl = &type_tbl_integer};
}

}  // namespace

const TypeTable<int> type_tbl_integer = {.name = "integer", .comp = integer_compare, .tostr = integer_str};
const TypeTable<double> type_tbl_double = {
    .name = "double", .comp = double_compare, .inequal = double_inequal, .tostr = double_str};
const TypeTable<std::string> type_tbl_string = {.name = "string", .comp = string_compare, .tostr = string_str};
const TypeTable<void*> type_tbl_any_ptr = {.name = "any ptr", .comp = pointer_compare, .tostr = ptr_str};
const TypeTable<TypedArray<int>> type_tbl_integer_vector = {
    .name = "integer ptr", .ctor = integer_vector_ctor, .inequal = array_inequal<int>, .tostr = v_str<int>};

int double_compare(const double& a, const double& b) {
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

bool double_inequal(const double& a, const double& b) {
    constexpr double Tolerance = 1e-15;
    // At 1000000 the tolerance is 1e-9, so 1000000 and 1000000.0000000005 count as equal. The 1.0
    // keeps it from shrinking to nothing near zero.
    return std::abs(a - b) > Tolerance * std::max({std::abs(a), std::abs(b), 1.0});
}

std::string integer_str(const int& value) {
    return std::to_string(value);
}

std::string double_str(const double& value) {
    return fmt::format("{:.16g}", value);
}

std::string ptr_str(void* const& pointer) {
    return fmt::format("0x{:X}", reinterpret_cast<std::uintptr_t>(pointer));
}

std::string string_str(const std::string& text) {
    return '"' + text + '"';
}

void v_new(TypedArray<std::string>& vector, int length) {
    array_new(vector, length, type_tbl_string);
}

void v_new(TypedArray<void*>& vector, int length) {
    array_new(vector, length, type_tbl_any_ptr);
}

void array_to_vector(TypedArray<std::string>& vector, std::span<const std::string> texts, int lower_bound) {
    v_new(vector);
    if (lower_bound != 0 && lower_bound != -1) {
        showerror(
            fmt::format("array_to_vector: bad array size {} TO {}", lower_bound, lower_bound + std::ssize(texts) - 1));
        return;
    }
    // With -1 the loop starts at 1 and skips the placeholder; an empty list then adds nothing.
    for (std::size_t i = -lower_bound; i < texts.size(); ++i) array_append(vector, texts[i]);
}

void detail::throw_error(std::string_view message, int line, const char* source) {
    debug(FatalLevel, "On line {} in {}: {}", line, trimpath(source), message);
    std::abort();
}

void detail::log_null_source() {
    debug(InformationLevel, "array_assign: NULL src");
}

}  // namespace zyr
