// Vehicle definitions (".veh").
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zyr {

constexpr int VehicleRecordWords = 40;

// A test of a tile's two vehicle bits, A and B.
enum class VehicleTileRule { Default, A, B, AAndB, AOrB, NotA, NotB, NeitherANorB, Always };

// A positive value is a script to run.
enum class VehicleButton { Disabled = -2, MainMenu = -1, Dismount = 0 };

struct VehicleData {
    std::string name;
    int speed = 0;           // In pixels a tick, but 3 stands for 10.
    int random_battles = 0;  // Formation set + 1; 0 is the map's own, and -1 none.
    VehicleButton use_button{};
    VehicleButton menu_button{};
    int riding_tag = 0;
    int on_mount = 0;  // A text box, or minus a script; 0 is none.
    int on_dismount = 0;
    VehicleTileRule override_walls{};
    VehicleTileRule blocked_by{};
    VehicleTileRule mount_from{};
    VehicleTileRule dismount_to{};
    int elevation = 0;  // In pixels.

    bool pass_walls = false;
    bool pass_npcs = false;
    bool enable_npc_activation = false;
    bool enable_door_use = false;
    bool do_not_hide_leader = false;
    bool do_not_hide_party = false;
    bool dismount_ahead = false;
    bool pass_walls_while_dismounting = false;
    bool disable_flying_shadow = false;
};

// A vehicle that the file does not hold comes back blank.
VehicleData loadvehicle(const std::string& file, int record);
void savevehicle(const std::string& file, const VehicleData& vehicle, int record);

// The same as VehicleRecordWords raw words, with the name apart: the reader returns it.
std::string loadvehicle(const std::string& file, std::span<int> words, int record);
void savevehicle(const std::string& file, std::span<const int> words, std::string_view name, int record);

// Keeps the name.
void clearvehicle(VehicleData& vehicle);

}  // namespace zyr
