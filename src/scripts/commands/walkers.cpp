// Commands that place, turn and walk the heroes and the NPCs. A hero is named by his rank, and a bad rank or a
// reference that names no NPC makes the command do nothing.

#include "foundation/util.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/caterpillar.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "world/mapgeometry.h"

namespace zyr {
namespace {

// The variables of a hero or an NPC, so that one handler serves both.
struct Walker {
    int& x;
    int& y;
    int& xgo;
    int& ygo;
    DirectionCode& dir;
    int& phase;  // Two for each frame of the walking animation.

    XYPair pos() const { return {x, y}; }
    bool walking() const { return xgo != 0 || ygo != 0; }
    void move_to(XYPair pixel) const {
        x = pixel.x;
        y = pixel.y;
    }
};

std::optional<Walker> hero(int rank) {
    using namespace state;
    if (!is_active_slot(rank)) return std::nullopt;
    const int entry = trail_entry(rank);
    return Walker{catx[entry], caty[entry], xgo[rank], ygo[rank], catd[entry], wtog[rank]};
}

std::optional<Walker> npc(int reference) {
    const std::optional<int> slot = getnpcref(reference);
    if (!slot) return std::nullopt;
    NPCInst& found = state::npc[*slot];
    return Walker{found.x, found.y, found.xgo, found.ygo, found.dir, found.frame};
}

// These two make a command of what is asked of a walker, or done to one, who is named by the first argument.
template <auto Find, int (*Question)(const Walker&)>
void ask(Args args) {
    if (const std::optional<Walker> walker = Find(args[0])) state::scriptret = Question(*walker);
}

template <auto Find, void (*Action)(const Walker&, Args)>
void tell(Args args) {
    if (const std::optional<Walker> walker = Find(args[0])) Action(*walker, args);
}

int pixel_x(const Walker& walker) {
    return walker.x;
}

int pixel_y(const Walker& walker) {
    return walker.y;
}

int tile_x(const Walker& walker) {
    return walker.x / TileSize;
}

int tile_y(const Walker& walker) {
    return walker.y / TileSize;
}

int direction(const Walker& walker) {
    return to_int(walker.dir);
}

int frame(const Walker& walker) {
    return walker.phase / 2;
}

int is_walking(const Walker& walker) {
    return walker.walking();
}

int is_still(const Walker& walker) {
    return !walker.walking();
}

// What is left to walk on the other axis stays, so two of these make a diagonal.
void walk(const Walker& walker, Args args) {
    const auto toward = static_cast<DirectionCode>(args[1]);
    const XYPair step = step_toward(toward);
    if (step == XYPair{}) return;
    walker.dir = toward;
    if (step.x != 0) walker.xgo = step.x * args[2];
    if (step.y != 0) walker.ygo = step.y * args[2];
}

void turn(const Walker& walker, Args args) {
    walker.dir = script_direction(args[1]);
}

void set_frame(const Walker& walker, Args args) {
    walker.phase = 2 * bound(args[1], 0, 1);
}

void put_on_pixel(const Walker& walker, Args args) {
    walker.move_to(cropposition({args[1], args[2]}, TileSize));
}

void put_on_tile(const Walker& walker, Args args) {
    walker.move_to(cropposition({args[1], args[2]}, 1) * TileSize);
}

void check_wall(const Walker& walker, Args args) {
    Mover trial{walker.pos(), step_toward(static_cast<DirectionCode>(args[1]))};
    state::scriptret = wrappass(trial, /*isveh=*/false);
}

// The trail up to the next hero comes along, or he would walk through the old place.
void setheroposition(Args args) {
    const int rank = args[0];
    if (!is_active_slot(rank)) return;
    const XYPair pixel = cropposition({args[1], args[2]}, 1) * TileSize;
    for (int entry = trail_entry(rank); entry < small(trail_entry(rank + 1), TrailLength); ++entry) {
        set_trail_pos(entry, pixel);
    }
}

void setheroz(Args args) {
    state::catz[trail_entry(bound(args[0], 0, ActivePartySlots - 1))] = args[1];
}

void setherospeed(Args args) {
    if (is_active_slot(args[0])) state::herospeed[args[0]] = bound(args[1], 0, TileSize);
}

void getherospeed(Args args) {
    if (is_active_slot(args[0])) state::scriptret = state::herospeed[args[0]];
}

constexpr Command WalkerCommands[] = {
    {CommandId::HeroX, ask<hero, tile_x>},
    {CommandId::HeroY, ask<hero, tile_y>},
    {CommandId::HeroPixelX, ask<hero, pixel_x>},
    {CommandId::HeroPixelY, ask<hero, pixel_y>},
    {CommandId::HeroDirection, ask<hero, direction>},
    {CommandId::HeroFrame, ask<hero, frame>},
    {CommandId::HeroIsWalking, ask<hero, is_walking>},
    {CommandId::WalkHero, tell<hero, walk>},
    {CommandId::SetHeroDirection, tell<hero, turn>},
    {CommandId::SetHeroFrame, tell<hero, set_frame>},
    {CommandId::PutHero, tell<hero, put_on_pixel>},
    {CommandId::CheckHeroWall, tell<hero, check_wall>},
    {CommandId::SetHeroPosition, setheroposition},
    {CommandId::SetHeroZ, setheroz},
    {CommandId::SetHeroSpeed, setherospeed},
    {CommandId::GetHeroSpeed, getherospeed},
    {CommandId::NpcX, ask<npc, tile_x>},
    {CommandId::NpcY, ask<npc, tile_y>},
    {CommandId::NpcPixelX, ask<npc, pixel_x>},
    {CommandId::NpcPixelY, ask<npc, pixel_y>},
    {CommandId::NpcDirection, ask<npc, direction>},
    {CommandId::NpcFrame, ask<npc, frame>},
    {CommandId::NpcIsWalking, ask<npc, is_walking>},
    {CommandId::NpcIsStill, ask<npc, is_still>},
    {CommandId::WalkNpc, tell<npc, walk>},
    {CommandId::SetNpcDirection, tell<npc, turn>},
    {CommandId::SetNpcFrame, tell<npc, set_frame>},
    {CommandId::PutNpc, tell<npc, put_on_pixel>},
    {CommandId::SetNpcPosition, tell<npc, put_on_tile>},
    {CommandId::CheckNpcWall, tell<npc, check_wall>},
};

}  // namespace

std::span<const Command> walker_commands() {
    return WalkerCommands;
}

}  // namespace zyr
