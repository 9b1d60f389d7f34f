/*
 * Converts NPC definitions between NPCType and the words of the "n" lump, and gives access to
 * single fields by word number. npc_layout is the one place that ties fields to words; getnpcd,
 * setnpcd and npcd_lump all depend on it. Loading feeds the words to setnpcd one by one, while
 * saving lays out a whole record at once. Both ends translate the speed, 3 in the lump and 10 in
 * memory.
 */
#include "gamedata/npcs.h"

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/util.h"
#include "gamedata/binsize.h"
#include "gamedata/recordfields.h"

namespace zyr {
namespace {

constexpr int FixedDefinitionCount = 500;

// The editor offers 10 in place of 3, which does not divide a tile.
constexpr int FastSpeed = 10;
constexpr int StoredFastSpeed = 3;

using NPCWords = std::array<int, NPCWord::Count>;

// The order of the arguments is the stored order, from word 0 for picture to word 15 for
// defaultzone. Moving one would change the meaning of existing lumps and of script offsets. Reader
// and writer share this list, so the two directions agree.
void npc_layout(auto field, auto& npc) {
    field.numbers(0, npc.picture, npc.palette, npc.movetype, npc.speed, npc.textbox, npc.facetype, npc.item,
                  npc.pushtype, npc.activation, npc.tag1, npc.tag2, npc.usetag, npc.script, npc.scriptarg, npc.vehicle,
                  npc.defaultzone);
}

NPCWords words_of(const NPCType& definition) {
    NPCWords words{};
    npc_layout(FieldWriter{words}, definition);
    return words;
}

void read_definition(File& lump, int word_count, NPCType& definition) {
    // Words past the 16 known ones are read too, which keeps the next record aligned; setnpcd logs
    // and drops them.
    for (int offset = 0; offset < word_count; ++offset) setnpcd(definition, offset, lump.read_le<std::int16_t>());
    if (definition.speed == StoredFastSpeed) definition.speed = FastSpeed;
}

}  // namespace

int getnpcd(const NPCType& definition, int offset) {
    const NPCWords words = words_of(definition);
    if (has_index(words, offset)) return words[offset];
    debug("Attempt to read NPC data out-of-range. offset={}", offset);
    return 0;
}

void setnpcd(NPCType& definition, int offset, int value) {
    NPCWords words = words_of(definition);
    if (!has_index(words, offset)) {
        debug("Attempt to write NPC data out-of-range. offset={} value={}", offset, value);
        return;
    }
    words[offset] = value;
    // Writes back all 16 fields, of which at most one has changed; sprite and pal are not in the
    // layout and stay as they are.
    npc_layout(FieldReader{words}, definition);
}

std::vector<NPCType> loadnpcd(const std::string& file) {
    std::vector<NPCType> definitions;
    loadnpcd_internal(file, definitions, true);
    return definitions;
}

int loadnpcd_internal(const std::string& file, std::vector<NPCType>& definitions, bool resize) {
    // Drops the graphics of the old definitions, including those that the lump will not overwrite.
    for (NPCType& definition : definitions) {
        definition.sprite.reset();
        definition.pal.reset();
    }
    File lump = open_file(file);
    const int word_count = record_words(BinsizeId::Npc);
    // A file shorter than its header counts as empty. The division below drops an incomplete last
    // record: 40 words at 16 a record make 2.
    const std::int64_t stored_words = large<std::int64_t>(lump.size() - LumpHeaderBytes, 0) / BytesPerWord;
    const int count = word_count == 0 ? 0 : static_cast<int>(stored_words / word_count);
    if (resize) definitions.assign(count, {});

    lump.seek(LumpHeaderBytes);
    for (int i = 0; i < count && has_index(definitions, i); ++i) read_definition(lump, word_count, definitions[i]);
    return count;
}

int loadnpcd_fixedlen(const std::string& file, std::vector<NPCType>& definitions) {
    if (definitions.size() != FixedDefinitionCount) {
        fatalerror(fmt::format("Programmer error! LoadNPCD: dat() length {}", std::ssize(definitions) - 1));
    }
    return loadnpcd_internal(file, definitions, false);
}

void savenpcd(const std::string& file, std::span<const NPCType> definitions) {
    savenpcd_fixedlen(file, definitions, static_cast<int>(definitions.size()));
}

void savenpcd_fixedlen(const std::string& file, std::span<const NPCType> definitions, int count) {
    write_lump(file, npcd_lump(definitions, count));
}

std::string npcd_lump(std::span<const NPCType> definitions, int count) {
    std::vector<int> record(dimbinsize(BinsizeId::Npc) + 1);
    std::string bytes(LumpHeaderBytes, '\0');
    for (int i = 0; i < count && has_index(definitions, i); ++i) {
        // A copy, so that the caller's speed stays 10.
        NPCType stored = definitions[i];
        if (stored.speed == FastSpeed) stored.speed = StoredFastSpeed;
        // Fills the first 16 words; in a longer record the rest stay 0.
        npc_layout(FieldWriter{record}, stored);
        bytes += words_to_bytes(record);
    }
    return bytes;
}

void cleannpcdefinition(NPCType& definition) {
    definition = {};
    definition.palette = DefaultPalette;
}

void cleannpcd(std::span<NPCType> definitions) {
    for (NPCType& definition : definitions) cleannpcdefinition(definition);
}

}  // namespace zyr
