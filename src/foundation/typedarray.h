// A growable array whose element type is described by a table, so that it can be searched, sorted and printed.
// It may be unset, which is not the same as empty. Misuse is logged and ends the program at once.
#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <concepts>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zyr {

// Elements are copied and destroyed as their C++ type says. Any of these functions may be null.
template <typename T>
struct TypeTable {
    using Compare = int (*)(const T& a, const T& b);

    std::string_view name;
    T (*ctor)() = nullptr;                              // A new element; otherwise it is zero.
    Compare comp = nullptr;                             // Gives -1, 0 or 1.
    bool (*inequal)(const T& a, const T& b) = nullptr;  // Preferred to `comp` as a test of equality.
    std::string (*tostr)(const T& element) = nullptr;
};

template <typename T>
struct TypedArray {
    const TypeTable<T>* typetbl = nullptr;  // Null while the array is unset.
    std::vector<T> elements;
    bool temp = false;  // The next assignment or extension from this array may take its elements.

    explicit operator bool() const { return typetbl != nullptr; }
    T& operator[](int index) { return elements[index]; }
    const T& operator[](int index) const { return elements[index]; }
};

extern const TypeTable<int> type_tbl_integer;
extern const TypeTable<double> type_tbl_double;
extern const TypeTable<std::string> type_tbl_string;
extern const TypeTable<void*> type_tbl_any_ptr;
extern const TypeTable<TypedArray<int>> type_tbl_integer_vector;

// -1 also when either is NaN.
int double_compare(const double& a, const double& b);
// Ignores a difference of up to 1e-15, or of that share of the greater magnitude if it is above 1.
bool double_inequal(const double& a, const double& b);

std::string integer_str(const int& value);
std::string double_str(const double& value);
std::string ptr_str(void* const& pointer);
std::string string_str(const std::string& text);

void v_new(TypedArray<std::string>& vector, int length = 0);
void v_new(TypedArray<void*>& vector, int length = 0);
// Copies a list of texts whose first has the index `lower_bound`: 0, or -1 for a placeholder that is left out.
void array_to_vector(TypedArray<std::string>& vector, std::span<const std::string> texts, int lower_bound = 0);

namespace detail {

[[noreturn]] void throw_error(std::string_view message, int line = __builtin_LINE(),
                              const char* source = __builtin_FILE());
void log_null_source();

template <typename T>
void require_set(const TypedArray<T>& array, std::string_view operation, int line = __builtin_LINE()) {
    if (!array) throw_error(fmt::format("{}: array uninitialised", operation), line);
}

// Runs a change that may need memory.
template <typename Change>
void allocating(Change change) {
    try {
        change();
    } catch (const std::bad_alloc&) {
        throw_error("out of memory");
    }
}

template <typename T>
bool elements_equal(const TypeTable<T>& type, const T& a, const T& b) {
    if (type.inequal) return !type.inequal(a, b);
    if (type.comp) return type.comp(a, b) == 0;
    if constexpr (std::equality_comparable<T>) {
        return a == b;
    } else {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
}

}  // namespace detail

// An unset array has length 0, and a null type and end.
template <typename T>
int array_length(const TypedArray<T>& array) {
    return static_cast<int>(array.elements.size());
}

template <typename T>
const TypeTable<T>* array_type(const TypedArray<T>& array) {
    return array.typetbl;
}

template <typename T>
T* array_end(TypedArray<T>& array) {
    return array.elements.data() + array.elements.size();
}

// Elements are destroyed from the last to the first.
template <typename T>
void array_resize(TypedArray<T>& array, int length) {
    detail::require_set(array, "array_resize");
    if (length < 0) detail::throw_error("out of memory");
    while (array_length(array) > length) array.elements.pop_back();
    detail::allocating([&] {
        while (array_length(array) < length)
            array.elements.push_back(array.typetbl->ctor ? array.typetbl->ctor() : T{});
    });
}

// Returns the first of the new elements.
template <typename T>
T* array_expand(TypedArray<T>& array, int amount) {
    const int old_length = array_length(array);
    array_resize(array, old_length + amount);
    return array.elements.data() + old_length;
}

// Leaves the array unset.
template <typename T>
void array_free(TypedArray<T>& array) {
    if (array) array_resize(array, 0);
    array = {};
}

// `type` must outlive the array.
template <typename T>
void array_new(TypedArray<T>& array, int length, const TypeTable<T>& type) {
    array_free(array);
    array.typetbl = &type;
    array_resize(array, length);
}

template <typename T>
TypedArray<T>& array_temp(TypedArray<T>& array) {
    detail::require_set(array, "array_temp");
    array.temp = true;
    return array;
}

template <typename T>
bool array_is_temp(const TypedArray<T>& array) {
    detail::require_set(array, "array_is_temp");
    return array.temp;
}

// Moves the elements, and leaves `source` unset.
template <typename T>
void array_assign_d(TypedArray<T>& dest, TypedArray<T>& source) {
    if (!source) detail::log_null_source();
    TypedArray<T> taken = std::exchange(source, {});
    taken.temp = false;
    array_free(dest);
    dest = std::move(taken);
}

// Copies the elements, unless `source` is a temporary.
template <typename T>
void array_assign(TypedArray<T>& dest, TypedArray<T>& source) {
    if (source.temp) return array_assign_d(dest, source);
    detail::allocating([&] {
        TypedArray<T> copy = source;
        array_assign_d(dest, copy);
    });
}

// `value` may be an element of the array itself, here and in array_append().
template <typename T>
void array_insert(TypedArray<T>& array, int position, std::type_identity_t<T> value) {
    detail::require_set(array, "array_insert");
    if (position < 0 || position > array_length(array)) {
        detail::throw_error(fmt::format("array_insert: tried to insert at position {} of array of length {}", position,
                                        array_length(array)));
    }
    detail::allocating([&] { array.elements.insert(array.elements.begin() + position, std::move(value)); });
}

template <typename T>
void array_append(TypedArray<T>& array, std::type_identity_t<T> value) {
    detail::require_set(array, "array_append");
    array_insert(array, array_length(array), std::move(value));
}

// Moves the elements of `source`, if it is set, to the end of `dest`, and leaves it unset.
template <typename T>
void array_extend_d(TypedArray<T>& dest, TypedArray<T>& source) {
    if (!dest) detail::throw_error("array_extend_d: dest array not initialised");
    if (!source) return;
    if (&dest == &source) detail::throw_error("array_extend_d: trying to destructively extend array onto itself!");
    if (dest.typetbl != source.typetbl) {
        detail::throw_error(fmt::format("array_extend_d: these arrays have different types! {} and {}",
                                        dest.typetbl->name, source.typetbl->name));
    }
    for (T& element : source.elements) array_append(dest, std::move(element));
    array_free(source);
}

// Copies the elements of `source` to the end of `dest`, unless it is a temporary.
template <typename T>
void array_extend(TypedArray<T>& dest, TypedArray<T>& source) {
    detail::require_set(dest, "array_extend");
    detail::require_set(source, "array_extend");
    if (source.temp) return array_extend_d(dest, source);
    const int count = array_length(source);  // The two may be the same array.
    for (int i = 0; i < count; ++i) array_append(dest, source[i]);
}

// Removes the elements from `from` up to, but not including, `to`.
template <typename T>
void array_delete_slice(TypedArray<T>& array, int from, int to) {
    detail::require_set(array, "array_delete_slice");
    if (from < 0 || to < from || to > array_length(array)) {
        detail::throw_error(fmt::format("array_delete_slice: invalid slice [{}, {}) of array of length {}", from, to,
                                        array_length(array)));
    }
    array.elements.erase(array.elements.begin() + from, array.elements.begin() + to);
}

// The index of the first equal element, or -1.
template <typename T>
int array_find(const TypedArray<T>& array, const std::type_identity_t<T>& value) {
    detail::require_set(array, "array_find");
    const TypeTable<T>& type = *array.typetbl;
    if (!type.inequal && !type.comp) {
        detail::throw_error(fmt::format("array_find: no comparison function for {}", type.name));
    }
    for (int i = 0; i < array_length(array); ++i) {
        if (detail::elements_equal(type, array[i], value)) return i;
    }
    return -1;
}

// Removes the first equal element and returns the index that it had, or -1.
template <typename T>
int array_remove(TypedArray<T>& array, const std::type_identity_t<T>& value) {
    const int index = array_find(array, value);
    if (index >= 0) array_delete_slice(array, index, index + 1);
    return index;
}

// Arrays with different tables are never equal.
template <typename T>
bool array_equal(const TypedArray<T>& left, const TypedArray<T>& right) {
    detail::require_set(left, "array_equal");
    detail::require_set(right, "array_equal");
    return left.typetbl == right.typetbl &&
           std::equal(left.elements.begin(), left.elements.end(), right.elements.begin(), right.elements.end(),
                      [&](const T& a, const T& b) { return detail::elements_equal(*left.typetbl, a, b); });
}

template <typename T>
bool array_inequal(const TypedArray<T>& left, const TypedArray<T>& right) {
    return !array_equal(left, right);
}

// Sorts by `compare`, or else by the table's own comparison.
template <typename T>
void array_sort(TypedArray<T>& array, typename TypeTable<T>::Compare compare = nullptr) {
    detail::require_set(array, "array_sort");
    if (!compare) compare = array.typetbl->comp;
    if (!compare) detail::throw_error(fmt::format("array_sort: no comparison function for {}", array.typetbl->name));
    // double_compare() puts NaN both before and after everything, which std::sort would not survive.
    std::stable_sort(array.elements.begin(), array.elements.end(),
                     [compare](const T& a, const T& b) { return compare(b, a) > 0; });
}

template <typename T>
void array_reverse(TypedArray<T>& array) {
    detail::require_set(array, "array_reverse");
    std::reverse(array.elements.begin(), array.elements.end());
}

// The array as text, such as "[1, 2]"; "" if it is unset.
template <typename T>
std::string v_str(const TypedArray<T>& array) {
    if (!array) return "";
    const TypeTable<T>& type = *array.typetbl;
    std::string text = "[";
    for (int i = 0; i < array_length(array); ++i) {
        if (i > 0) text += ", ";
        text += type.tostr ? type.tostr(array[i]) : fmt::format("<{}>", type.name);
    }
    return text + "]";
}

}  // namespace zyr
