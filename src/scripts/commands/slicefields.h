// Handlers for the many commands that take a slice handle and only read or write one field. A flag reads as 1 or 0.
//
//     {CommandId::SliceX, get_slice_field<&Slice::x>},
//     {CommandId::GetGridRows, get_slice_data<valid_plotgridslice, &GridSliceData::rows>},
#pragma once

#include <type_traits>

#include "scripts/commandtable.h"
#include "scripts/plotslices.h"

namespace zyr {

using SliceCheck = Slice* (*)(int handle);

template <auto Field>
void get_slice_field(Args args) {
    if (const Slice* slice = valid_plotslice(args[0])) state::scriptret = static_cast<int>(slice->*Field);
}

template <auto Field>
void set_slice_field(Args args) {
    Slice* slice = valid_plotslice(args[0]);
    if (slice) slice->*Field = static_cast<std::remove_reference_t<decltype(slice->*Field)>>(args[1]);
}

// 0 for a slice of another type.
template <typename Data, typename Value>
int slice_data_value(const Slice& slice, Value Data::*field) {
    const Data* data = slice.data<Data>();
    return data ? static_cast<int>(data->*field) : 0;
}

template <SliceCheck Valid, auto Field>
void get_slice_data(Args args) {
    if (const Slice* slice = Valid(args[0])) state::scriptret = slice_data_value(*slice, Field);
}

template <SliceCheck Valid>
void place_slice(Args args) {
    if (Slice* slice = Valid(args[0])) slice->set_pos({args[1], args[2]});
}

template <SliceType Type>
void slice_is(Args args) {
    if (const Slice* slice = valid_plotslice(args[0])) state::scriptret = slice->slicetype == Type;
}

}  // namespace zyr
