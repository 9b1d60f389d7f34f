// The numbers by which the parts of the sample game refer to one another, and the functions that add those parts.
#pragma once

#include "gamekit/gamebuilder.h"

namespace zyr::sample {

// clang-format off
struct Map { enum Id { Harbour, Inn, Cave }; };
struct Hero { enum Id { Wren, Bram }; };
struct Item { enum Id { Pole, Wand, Boathook, Oilskin, SeaGlass, Tea, Salts }; };
struct Foe { enum Id { Bat, Crab, Glowcap, Moth }; };
struct Battle { enum Id { Bats, CrabAndBat, Glowcaps, Moth }; };
struct Shop { enum Id { Stall, Inn }; };
struct Script { enum Id { None, Opening, MoorBoat, Stall, Inn, Finale }; };
struct Tag { enum Id { Nervous = 2, ChestOpen, Aboard }; };

// The heroes come first among walkers and portraits, so that a hero's number is also that of the pictures.
struct Walker { enum Id { Wren, Bram, Nan, Trader, Host, Child, Sailor, Cat, Boat, Moth, Flame, Chest, OpenChest, Unseen }; };
struct Portrait { enum Id { Wren, Bram, Nan, Moth }; };
struct Weapon { enum Id { Pole, Wand, Boathook }; };
struct Effect { enum Id { Slash, Flame, Sparkle, Dust }; };
struct Backdrop { enum Id { Title, Cave, Ending }; };

struct Song { enum Id { Title, Harbour, Cave, Battle, Victory }; };
struct Sound { enum Id { Cursor, Accept, Cancel, Coins, Hit, Spark, Heal, Flutter, Vanish }; };

// The NPC definitions of each map.
struct Villager { enum Id { Nan, Bram, Trader, Child, Sailor, Cat, Boat }; };
struct InnGuest { enum Id { Host, Sailor }; };
struct CaveDweller { enum Id { Moth, Flame, Threshold, Chest, OpenChest }; };
// clang-format on

// Tiles of the harbour,
constexpr XYPair StartTile{13, 9};
constexpr XYPair InnDoor{9, 6};
constexpr XYPair HomeMooring{20, 12};
constexpr XYPair IslandMooring{22, 8};
constexpr XYPair CaveMouth{27, 5};
// of the inn,
constexpr XYPair InnExit{7, 8};
// and of the cave.
constexpr XYPair CaveExit{5, 15};
constexpr XYPair LairThreshold{18, 7};

constexpr int VillageGreenZone = 1;

// Each is in the file of its name.
void add_figures(GameBuilder& game);
void add_creatures(GameBuilder& game);
void add_backdrops(GameBuilder& game);
void add_music(GameBuilder& game);
void add_maps(GameBuilder& game);
void add_rules(GameBuilder& game);
void add_story(GameBuilder& game);

}  // namespace zyr::sample
