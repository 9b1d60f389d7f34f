// NPC definitions: what each of a map's kinds of NPC looks like and does (the map's "n" lump).
// The enums hold whatever the game or a script stored, which need not be one of their enumerators.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "graphics/frame.h"
#include "graphics/palette.h"

namespace zyr {

enum class NPCMoveType { StandStill, Wander, Pace, TurnRight, TurnLeft, TurnRandomly, Chase, Avoid, WalkInPlace };

// Whether an NPC turns to the leader when it is used.
enum class NPCFaceType { FaceLeader, FaceLeaderAndTurnBack, DoNotTurn };

// The directions in which an NPC can be pushed.
enum class NPCPushType { None, Any, Vertical, Horizontal, Up, Right, Down, Left };

enum class NPCActivationType { Use, Touch, StepOn };

struct NPCType {
    int picture = 0;
    int palette = 0;  // -1 is the picture's default palette.
    NPCMoveType movetype{};
    int speed = 0;    // In pixels a tick. The lump holds 10 as 3, so a speed of 3 does not survive saving.
    int textbox = 0;  // 0 is none.
    NPCFaceType facetype{};
    int item = 0;  // Item + 1, given on use; 0 is none.
    NPCPushType pushtype{};
    NPCActivationType activation{};
    int tag1 = 0;  // Two tag conditions that must hold for the NPC to appear; 0 always does.
    int tag2 = 0;
    int usetag = 0;  // If not 0, use turns on tag 1000 + usetag, which hides the NPC for good.
    int script = 0;
    int scriptarg = 0;
    int vehicle = 0;      // Vehicle + 1; 0 is none.
    int defaultzone = 0;  // The zone that the NPC may not leave; 0 is none.

    // Not stored.
    FrameRef sprite;
    PaletteRef pal;
};

// Scripts address the stored fields by word, in the order above.
struct NPCWord {
    static constexpr int Picture = 0;
    static constexpr int Palette = 1;
    static constexpr int Count = 16;
};

// An offset out of range is logged; it reads as 0 and takes no writes.
int getnpcd(const NPCType& definition, int offset);
void setnpcd(NPCType& definition, int offset, int value);

// A missing lump has no definitions.
std::vector<NPCType> loadnpcd(const std::string& file);

// These two return how many definitions the lump has. Without `resize`, those beyond `definitions` are ignored.
int loadnpcd_internal(const std::string& file, std::vector<NPCType>& definitions, bool resize);
// Fatal unless `definitions` has exactly 500 elements.
int loadnpcd_fixedlen(const std::string& file, std::vector<NPCType>& definitions);

// In the current record size, or the game's if that is larger. The second form saves only the first `count`.
void savenpcd(const std::string& file, std::span<const NPCType> definitions);
void savenpcd_fixedlen(const std::string& file, std::span<const NPCType> definitions, int count);
// The bytes of such a lump, with the first `count` definitions.
std::string npcd_lump(std::span<const NPCType> definitions, int count);

// Blank, with the default palette.
void cleannpcdefinition(NPCType& definition);
void cleannpcd(std::span<NPCType> definitions);

}  // namespace zyr
