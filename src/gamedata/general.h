// The general data: the game's counts, settings and options (".gen"), and the words of it that change during play.
#pragma once

#include "foundation/enumarray.h"
#include "gamedata/stats.h"

namespace zyr {

// The words of the general data. A "Max" word is the highest record number, not a count. Songs, sounds and the two
// backdrops in force are stored as number + 1, with 0 for none; a script id of 0 is none.
enum class Gen {
    MaxMap = 0,
    TitleBackdrop = 1,
    TitleMusic = 2,
    VictoryMusic = 3,

    // The editor's password has had four forms (1 to 3 and the hash), which share these words.
    PasswordVersion = 5,
    Password1Text = 5,  // One character a word.
    Password3Rotation = 6,
    Password3Text = 7,  // 17 packed bytes.
    PasswordHash = 92,
    Password2Rotation = 93,
    Password2LastBit = 94,
    Password1Rotation = 98,
    Password1Length = 99,
    Password2Bits = 199,
    Password2BitNumbers = 200,

    MaxHeroPic = 26,
    MaxSmallEnemyPic = 27,
    MaxMediumEnemyPic = 28,
    MaxLargeEnemyPic = 29,
    MaxWalkaboutPic = 30,
    MaxWeaponPic = 31,
    MaxAttackPic = 32,
    MaxTileset = 33,
    MaxAttack = 34,
    MaxHero = 35,
    MaxEnemy = 36,
    MaxFormation = 37,
    MaxPalette16 = 38,
    MaxTextBox = 39,
    NewGameScript = 41,
    GameOverScript = 42,
    SuspendBits = 44,  // See Suspend.
    CameraMode = 45,   // See CameraMode, also for the arguments.
    CameraArg1 = 46,
    CameraArg2 = 47,
    CameraArg3 = 48,
    CameraArg4 = 49,
    ScriptBackdrop = 50,
    PlayDays = 51,
    PlayHours = 52,
    PlayMinutes = 53,
    PlaySeconds = 54,
    MaxVehicle = 55,
    MaxTagName = 56,
    LoadGameScript = 57,
    TextBoxBackdrop = 58,
    EnemyDissolve = 59,  // The style for enemies that have none of their own.
    JoystickCalibrated = 60,
    PoisonGlyph = 61,
    StunGlyph = 62,
    DamageCap = 63,  // 0 is no cap.
    MuteGlyph = 64,
    StatCaps = 65,  // Twelve words: see stat_cap.
    MaxSfx = 77,
    MasterPalette = 78,
    MaxMasterPalette = 79,
    MaxMenu = 80,
    MaxMenuItem = 81,
    MaxItem = 82,
    MaxBoxBorder = 83,
    MaxPortrait = 84,
    InventorySize = 85,  // See last_inv_slot.
    ErrorLevel = 86,     // The lowest level of script error that is shown.
    LevelCap = 87,
    EquipMergeFormula = 88,   // See EquipMergeFormula.
    NumElements = 89,         // See element_count.
    UnlockedReserveExp = 90,  // A reserve hero's share of experience, in percent.
    LockedReserveExp = 91,
    Version = 95,
    StartMoney = 96,
    MaxShop = 97,
    NumBackdrops = 100,
    OptionBits = 101,  // See GameOption.
    StartX = 102,
    StartY = 103,
    StartMap = 104,
    EnemyDeathSound = 171,
    MaxSong = 172,
    AcceptSound = 173,
    CancelSound = 174,
    CursorSound = 175,
    TextBoxSound = 176,
    MoreOptionBits = 177,  // See GameOption.
    LearnSound = 179,
    CantLearnSound = 180,
    BuySound = 181,
    HireSound = 182,
    SellSound = 183,
    CantBuySound = 184,
    CantSellSound = 185,
    DamageDisplayTicks = 186,
    DamageDisplayRise = 187,
    HeroWeakHpPercent = 188,
    EnemyDesperateHpPercent = 189,
    AutosortScheme = 190,  // See AutosortScheme.
    MaxLevel = 191,
};

constexpr int GenWordCount = 361;
constexpr int CurrentFormatVersion = 16;
constexpr int MaxInventorySlots = 600;

// 0 to 15 are the bits of Gen::OptionBits, 16 to 31 those of Gen::MoreOptionBits.
enum class GameOption {
    PauseInBattleSubmenus = 0,
    Caterpillar = 1,
    LevelUpKeepsHp = 2,
    LevelUpKeepsMp = 3,
    InnsDoNotRevive = 4,
    TeamMenu = 5,  // The order-or-team menu item offers the reserve as well.
    HideReadyMeters = 6,
    HideLifeMeters = 7,
    NoDebugKeys = 8,
    LevelUpRepeatsEquipBonus = 9,
    AllowDoubleTriggering = 10,
    SkipTitle = 11,
    SkipLoadMenu = 12,
    PauseInAllBattleMenus = 13,
    HideHeroCursor = 14,

    PushedNpcsIgnoreNpcs = 16,
    CancelDoesNotFlee = 17,
    IgnoreSavedScripts = 18,  // A loaded game keeps the game's own game-over and load-game scripts.
    DeadHeroesGainExperience = 19,
    LockedHeroesKeepOrder = 20,
    PauseDuringCaptions = 21,
    ReadyMetersStartEmpty = 22,
    NoHeroTurnsDuringAttacks = 23,
    DistinctKeypadKeys = 24,
    OldElementalFailure = 25,  // "Less than" failure conditions ignore the sign of the damage factor.
    ImmunityMeansNoDamage = 26,
    RecreateMapSlices = 27,
};

// What scripts have switched off. Each enumerator is a bit number of Gen::SuspendBits.
enum class Suspend {
    Npcs,
    Player,
    Obstruction,
    HeroWalls,
    NpcWalls,
    Caterpillar,
    RandomEnemies,
    BoxAdvance,
    Overlay,
    AmbientMusic,
};

enum class CameraMode {
    Stopped = -1,
    FollowHero,  // Arguments: trail entry.
    FollowNpc,   // NPC slot.
    Pan,         // Direction, steps left, pixels a step.
    Focus,       // Target x and y, speed x and y.
};

enum class EquipMergeFormula { Compatible, Multiplicative, Additive };
enum class AutosortScheme { ByType, UsableFirst, ByName, ById, CompactOnly };

namespace state {
// Scripts can store anything in any word, so a word that serves as an index or a size is checked where it is used.
inline EnumArray<Gen, int, GenWordCount> gen{};
}  // namespace state

bool option(GameOption which);
void set_option(GameOption which, bool on);

bool suspended(Suspend activity);
void set_suspended(Suspend activity, bool on);

// The word that caps one of the twelve stats; 0 is no cap.
int& stat_cap(Stat stat);

// The number of elements in the game, always within 0..MaxElements.
int element_count();

// The last usable inventory slot: the end of a row of three, and always below MaxInventorySlots.
int last_inv_slot();

}  // namespace zyr
