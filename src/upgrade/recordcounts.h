// Makes the record counts in the general data agree with the sizes of the lumps.
#pragma once

#include <string>
#include <string_view>

#include "graphics/spritesizes.h"

namespace zyr {

// A lump that ends inside a record is padded first; a missing one is left alone. `info` names the lump in messages.
// The lump should hold `last_rec_index` + `count_offset` + 1 records.
void fix_record_count(int& last_rec_index, int record_byte_size, const std::string& lumpname, std::string_view info,
                      int skip_header_bytes = 0, int count_offset = 0);

void fix_sprite_record_count(SpriteKind pt_num);

void fix_all_record_counts();

}  // namespace zyr
