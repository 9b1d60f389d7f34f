// Commands for who is in the party, and for the party's screens. A hero is named by his definition.

#include "party/roster.h"

#include "foundation/util.h"
#include "gamedata/general.h"
#include "gamedata/globaltext.h"
#include "party/screens/equipmenu.h"
#include "party/screens/heropicker.h"
#include "party/screens/itemsmenu.h"
#include "party/screens/renamehero.h"
#include "party/screens/spellsmenu.h"
#include "party/screens/statusmenu.h"
#include "party/screens/teammenu.h"
#include "scripts/commands/library.h"
#include "scripts/scriptchecks.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/tags.h"

namespace zyr {
namespace {

// Lets scripts change and ask about the party, and open its screens. A handler takes its numbers
// from the script, checks or shifts them, and passes them on to the party code; an answer goes
// back through state::scriptret. Scripts count heroes from 0 while the party code counts them from
// 1, so ids gain 1 on the way in and lose 1 where state::hero is read directly. Where a check
// fails, the handler returns without touching state::scriptret, which keeps its earlier value.
void addhero(Args args) {
    if (!in_bound(args[0], 0, state::gen[Gen::MaxHero])) return;
    const int slot = first_free_slot_in_party();
    if (slot != NoSlot) zyr::addhero(args[0] + 1, slot);
    state::scriptret = slot;
}

void deletehero(Args args) {
    constexpr int LastDeletable = 59;
    // The count runs to the last party slot, reserve included, so the last remaining hero can't be
    // deleted.
    if (herocount(PartySlots - 1) < 2) return;
    // The id is clamped rather than refused, and then shifted: 75 becomes 59 and removes hero 60
    // in the party's own counting.
    remove_hero(bound(args[0], 0, LastDeletable) + 1);
    party_change_updates();
}

void swapinhero(Args args) {
    swap_in_hero(args[0] + 1);
}

void swapouthero(Args args) {
    swap_out_hero(args[0] + 1);
}

void swapbyposition(Args args) {
    doswap(nearest_party_slot(args[0]), nearest_party_slot(args[1]));
}

template <bool Locked>
void lock_hero(Args args) {
    set_hero_locked(args[0] + 1, Locked);
}

void findhero(Args args) {
    // The zyr:: is needed, because inside this namespace the plain name means the handler itself.
    state::scriptret = zyr::findhero(args[0] + 1);
}

void leader(Args) {
    if (herocount() > 0) state::scriptret = zyr::herobyrank(0);
}

void herobyrank(Args args) {
    state::scriptret = zyr::herobyrank(args[0]);
}

void herobyslot(Args args) {
    // Slots hold the hero's id plus 1, so a stored 0 comes out as -1, the same answer as for a
    // number that is no party slot.
    state::scriptret = is_party_slot(args[0]) ? state::hero[args[0]] - 1 : -1;
}

void rankincaterpillar(Args args) {
    state::scriptret = zyr::rankincaterpillar(args[0]);
}

void roominactiveparty(Args) {
    state::scriptret = ActivePartySlots - herocount();
}

// Screens. Each returns when the player leaves it.

template <auto Screen>
void open_for_hero(Args args) {
    int slot = args[0];
    if (is_active_slot(slot) && slot_occupied(slot)) Screen(slot);
}

void equipmenu(Args args) {
    constexpr int FirstHero = -1;
    // A slot found by rank goes through the same check below as one given by the script.
    const int slot = args[0] == FirstHero ? partybyrank(0) : args[0];
    if (is_active_slot(slot) && slot_occupied(slot)) equip(slot);
}

template <bool WithReserve>
void open_swap_menu(Args) {
    hero_swap_menu(WithReserve);
}

void itemsmenu(Args) {
    state::wantbox = items_menu();
}

void pickhero(Args) {
    constexpr int LongestCaption = 20;
    state::scriptret =
        onwho(readglobalstring(TextSlot::WhichHero, "Which Hero?", LongestCaption), /*even_if_alone=*/true);
}

void renameherobyslot(Args args) {
    // The slot number is checked first, so that slot_occupied isn't asked about a number outside
    // the party.
    if (valid_hero_party(args[0]) && slot_occupied(args[0])) renamehero(args[0], /*escapable=*/true);
}

constexpr Command RosterCommands[] = {
    {CommandId::AddHero, addhero},
    {CommandId::DeleteHero, deletehero},
    {CommandId::SwapInHero, swapinhero},
    {CommandId::SwapOutHero, swapouthero},
    {CommandId::SwapByPosition, swapbyposition},
    {CommandId::LockHero, lock_hero<true>},
    {CommandId::UnlockHero, lock_hero<false>},
    {CommandId::FindHero, findhero},
    {CommandId::Leader, leader},
    {CommandId::HeroByRank, herobyrank},
    {CommandId::HeroBySlot, herobyslot},
    {CommandId::RankInCaterpillar, rankincaterpillar},
    {CommandId::RoomInActiveParty, roominactiveparty},
    {CommandId::StatusScreen, open_for_hero<status>},
    {CommandId::SpellsMenu, open_for_hero<spells_menu>},
    {CommandId::EquipMenu, equipmenu},
    {CommandId::OrderMenu, open_swap_menu<false>},
    {CommandId::TeamMenu, open_swap_menu<true>},
    {CommandId::ItemsMenu, itemsmenu},
    {CommandId::PickHero, pickhero},
    {CommandId::RenameHeroBySlot, renameherobyslot},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Command> roster_commands() {
    return RosterCommands;
}

}  // namespace zyr
