/*
 * Converts vehicle records between the words of the file and VehicleData. The struct versions of
 * loading and saving go through the raw word versions, which deal with the file and the name,
 * while vehicle_layout places the other fields in both directions.
 */
#include "gamedata/vehicles.h"

#include <array>

#include "gamedata/recordfields.h"

namespace zyr {
namespace {

// With the length byte this makes 16 bytes, which just fill the eight words of the name.
constexpr int MaxVehicleNameLength = 15;

using VehicleWords = std::array<int, VehicleRecordWords>;

// The name takes the first eight words.
void vehicle_layout(auto field, auto& vehicle) {
    field.numbers(8, vehicle.speed);
    field.flags(9, 0, vehicle.pass_walls, vehicle.pass_npcs, vehicle.enable_npc_activation, vehicle.enable_door_use,
                vehicle.do_not_hide_leader, vehicle.do_not_hide_party, vehicle.dismount_ahead,
                vehicle.pass_walls_while_dismounting, vehicle.disable_flying_shadow);
    field.numbers(11, vehicle.random_battles, vehicle.use_button, vehicle.menu_button, vehicle.riding_tag,
                  vehicle.on_mount, vehicle.on_dismount);
    // The last of these fields lands in word 21. Words 22 to 39 have no field, so saving a
    // VehicleData writes zeros there.
    field.numbers(17, vehicle.override_walls, vehicle.blocked_by, vehicle.mount_from, vehicle.dismount_to,
                  vehicle.elevation);
}

}  // namespace

VehicleData loadvehicle(const std::string& file, int record) {
    VehicleWords words{};
    VehicleData vehicle;
    vehicle.name = loadvehicle(file, words, record);
    vehicle_layout(FieldReader{words}, vehicle);
    return vehicle;
}

void savevehicle(const std::string& file, const VehicleData& vehicle, int record) {
    VehicleWords words{};
    vehicle_layout(FieldWriter{words}, vehicle);
    savevehicle(file, words, vehicle.name, record);
}

std::string loadvehicle(const std::string& file, std::span<int> words, int record) {
    const std::vector<int> stored = load_words(file, VehicleRecordWords, record);
    copy_words(stored, words);
    return read_counted_bytes(stored, MaxVehicleNameLength);
}

void savevehicle(const std::string& file, std::span<const int> words, std::string_view name, int record) {
    VehicleWords stored{};
    copy_words(words, stored);
    const std::string kept(name.substr(0, MaxVehicleNameLength));
    // The name goes in after the words are copied, or the caller's own first words would overwrite
    // it. "Boat" becomes a byte of 4 and then its four letters.
    str2array(static_cast<char>(kept.size()) + kept, stored, 0);
    storerecord(stored, file, VehicleRecordWords, record);
}

void clearvehicle(VehicleData& vehicle) {
    vehicle = {.name = vehicle.name};
}

}  // namespace zyr
