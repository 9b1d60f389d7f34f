// What the writer and the reader of a saved game's tree share: the names of its nodes, and what each holds.
//
// A flag is an empty node that is there only when it is set. A keyed entry is a node whose value is an index, with
// that element's fields as its children; one that is left out stands for an empty element.
#pragma once

#include <string_view>

#include "foundation/geometry.h"
#include "gamedata/general.h"
#include "gamedata/maprecord.h"
#include "state/gamestate.h"
#include "world/vehicles.h"

namespace zyr::saveformat {

constexpr int Version = 1;

template <typename Target>
struct Named {
    std::string_view name;
    Target target;
};

constexpr Named<Gen> CameraWords[] = {{"mode", Gen::CameraMode},
                                      {"arg1", Gen::CameraArg1},
                                      {"arg2", Gen::CameraArg2},
                                      {"arg3", Gen::CameraArg3},
                                      {"arg4", Gen::CameraArg4}};
constexpr Named<Gen> PlayTimeWords[] = {
    {"days", Gen::PlayDays}, {"hours", Gen::PlayHours}, {"minutes", Gen::PlayMinutes}, {"seconds", Gen::PlaySeconds}};
constexpr Named<Gen> TextBoxWords[] = {{"backdrop", Gen::TextBoxBackdrop}};
constexpr Named<Gen> StatusGlyphWords[] = {
    {"poison", Gen::PoisonGlyph}, {"stun", Gen::StunGlyph}, {"mute", Gen::MuteGlyph}};
constexpr Named<Gen> ScriptTriggers[] = {{"gameover_script", Gen::GameOverScript},
                                         {"loadgame_script", Gen::LoadGameScript}};

constexpr Named<Suspend> SuspendFlags[] = {
    {"npcs", Suspend::Npcs},
    {"player", Suspend::Player},
    {"obstruction", Suspend::Obstruction},
    {"herowalls", Suspend::HeroWalls},
    {"npcwalls", Suspend::NpcWalls},
    {"caterpillar", Suspend::Caterpillar},
    {"randomenemies", Suspend::RandomEnemies},
    {"boxadvance", Suspend::BoxAdvance},
    {"overlay", Suspend::Overlay},
    {"ambientmusic", Suspend::AmbientMusic},
};

constexpr Named<int HeroState::*> HeroNumbers[] = {
    {"lev", &HeroState::lev},           {"lev_gain", &HeroState::lev_gain}, {"exp", &HeroState::exp_cur},
    {"exp_next", &HeroState::exp_next}, {"def_wep", &HeroState::def_wep},
};

// Each is a node with the children "pic" and "pal".
struct HeroPicture {
    std::string_view name;
    int HeroState::*pic;
    int HeroState::*pal;
};
constexpr HeroPicture HeroPictures[] = {{"wep", &HeroState::wep_pic, &HeroState::wep_pal},
                                        {"in_battle", &HeroState::battle_pic, &HeroState::battle_pal},
                                        {"walkabout", &HeroState::pic, &HeroState::pal}};

// In the order of their bits in the older file too.
constexpr Named<bool VehicleState::*> VehicleFlags[] = {
    {"mounting", &VehicleState::mounting},
    {"rising", &VehicleState::rising},
    {"falling", &VehicleState::falling},
    {"init_dismount", &VehicleState::init_dismount},
    {"trigger_cleanup", &VehicleState::trigger_cleanup},
    {"ahead", &VehicleState::ahead},
};

// The tags from `first` on, as a bit set. The last sixteen tags are in neither range, and are not saved.
struct TagRange {
    std::string_view name;
    int first;
    int count;
};
constexpr TagRange OrdinaryTags{"tags", 0, 1000};
constexpr TagRange OneTimeTags{"onetime", 1000, 1032};

// In tiles. Positions are saved relative to it, so that an author can add rows and columns without moving old saves.
inline XYPair load_map_pos_save_offset(int mapnum) {
    const MapRecord record = load_map_record(mapnum);
    return {record[GMap::SaveOffsetX], record[GMap::SaveOffsetY]};
}

}  // namespace zyr::saveformat
