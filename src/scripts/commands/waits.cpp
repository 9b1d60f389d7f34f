// Commands that make a script wait, and those that switch parts of the game off meanwhile.

#include "foundation/util.h"
#include "gamedata/general.h"
#include "scripts/commands/library.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "world/heroes.h"

namespace zyr {
namespace {

// A wait handler checks its argument and calls script_wait; when it doesn't make that call, it
// asks for no wait. The suspend and resume commands set or clear one Suspend flag each, chosen by
// template argument. Two activities need more than a cleared flag when they resume, so they have
// handlers of their own.
void wait_ticks(Args args) {
    if (args[0] >= 1) script_wait(args[0]);
}

// The driver knows by the command what is awaited.
void wait_for(Args args) {
    script_wait(args[0]);
}

void waitforhero(Args args) {
    if (is_active_slot(args[0])) script_wait(args[0]);
}

void waitfornpc(Args args) {
    // Negative references down to -NPCSlotCount are accepted as well as ids from 0 up. std::ssize
    // is signed; against an unsigned size, a negative reference would turn into a huge number and
    // fail. The current map's id goes along with the reference.
    if (args[0] >= -NPCSlotCount && args[0] < std::ssize(state::npcs)) script_wait(args[0], state::gam.map.id);
}

void waitfortextbox(Args args) {
    // With box advance suspended, the script could be held up by a box that the player can't
    // advance.
    if (!suspended(Suspend::BoxAdvance)) script_wait(args[0]);
}

template <Suspend Activity>
void suspend(Args) {
    set_suspended(Activity, true);
}

template <Suspend Activity>
void resume(Args) {
    set_suspended(Activity, false);
}

// Clearing the flag alone isn't enough here: interpolatecat has to follow, so the plain resume
// template won't do.
void resumecaterpillar(Args) {
    set_suspended(Suspend::Caterpillar, false);
    interpolatecat();
}

void resumerandomenemies(Args) {
    set_suspended(Suspend::RandomEnemies, false);
    // The countdown starts anew, so what was left of it before the suspension doesn't carry over.
    restart_random_battle_countdown();
}

// Some activities have two ids that differ only in spelling, such as SuspendCaterpillar and
// SuspendCatapillar. Both must lead to the same handler, or scripts that use one of them would
// behave differently.
constexpr Command WaitCommands[] = {
    {CommandId::Wait, wait_ticks},
    {CommandId::WaitForAll, wait_for},
    {CommandId::WaitForKey, wait_for},
    {CommandId::WaitForCamera, wait_for},
    {CommandId::WaitForHero, waitforhero},
    {CommandId::WaitForNpc, waitfornpc},
    {CommandId::WaitForTextBox, waitfortextbox},
    {CommandId::SuspendNpcs, suspend<Suspend::Npcs>},
    {CommandId::ResumeNpcs, resume<Suspend::Npcs>},
    {CommandId::SuspendPlayer, suspend<Suspend::Player>},
    {CommandId::ResumePlayer, resume<Suspend::Player>},
    {CommandId::SuspendObstruction, suspend<Suspend::Obstruction>},
    {CommandId::ResumeObstruction, resume<Suspend::Obstruction>},
    {CommandId::SuspendHeroWalls, suspend<Suspend::HeroWalls>},
    {CommandId::ResumeHeroWalls, resume<Suspend::HeroWalls>},
    {CommandId::SuspendNpcWalls, suspend<Suspend::NpcWalls>},
    {CommandId::ResumeNpcWalls, resume<Suspend::NpcWalls>},
    {CommandId::SuspendBoxAdvance, suspend<Suspend::BoxAdvance>},
    {CommandId::ResumeBoxAdvance, resume<Suspend::BoxAdvance>},
    {CommandId::SuspendOverlay, suspend<Suspend::Overlay>},
    {CommandId::ResumeOverlay, resume<Suspend::Overlay>},
    {CommandId::SuspendCaterpillar, suspend<Suspend::Caterpillar>},
    {CommandId::SuspendCatapillar, suspend<Suspend::Caterpillar>},
    {CommandId::ResumeCaterpillar, resumecaterpillar},
    {CommandId::ResumeCatapillar, resumecaterpillar},
    {CommandId::SuspendRandomEnemies, suspend<Suspend::RandomEnemies>},
    {CommandId::SuspendRandomEnemys, suspend<Suspend::RandomEnemies>},
    {CommandId::ResumeRandomEnemies, resumerandomenemies},
    {CommandId::ResumeRandomEnemys, resumerandomenemies},
};

}  // namespace

std::span<const Command> wait_commands() {
    return WaitCommands;
}

}  // namespace zyr
