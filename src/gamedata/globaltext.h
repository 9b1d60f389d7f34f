// The words and phrases of the interface that a game can replace (".stt"), with the names of stats and elements.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/stats.h"

namespace zyr {

// The lump is a row of 11-byte slots, each a length byte and text. A long text runs on into the following slots.
enum class TextSlot {
    Hp = 0,
    Mp = 1,
    Atk = 2,
    Aim = 3,
    ExtraHits = 4,
    Def = 5,
    Dodge = 6,
    Counter = 7,
    Speed = 8,
    OldEnemyTypes = 9,  // Eight slots.
    OldElements = 17,   // Eight slots.
    ArmorSlots = 25,    // Four slots.
    Mag = 29,
    Will = 30,
    Focus = 31,
    Money = 32,
    Experience = 33,
    Item = 34,
    Done = 35,
    Autosort = 36,
    Trash = 37,
    Weapon = 38,
    RemoveEquipment = 39,
    ExitEquipment = 40,
    Discard = 41,
    Cannot = 42,
    Level = 43,
    Yes = 44,
    No = 45,
    ExitSpells = 46,
    ForNext = 47,
    RemoveHero = 48,
    Pay = 49,
    CancelInn = 50,
    CancelSpell = 51,
    NewGame = 52,
    ExitGame = 53,
    Pause = 54,
    QuitPlaying = 55,
    QuitYes = 57,
    QuitNo = 58,
    CancelSave = 59,
    Items = 60,
    Spells = 61,
    Status = 62,
    Equip = 63,
    Order = 64,
    Team = 65,
    Save = 66,
    Quit = 67,
    Map = 68,
    Volume = 69,
    Buy = 70,
    Sell = 71,
    Inn = 72,
    Hire = 73,
    ExitShop = 74,
    CannotSell = 75,
    Worth = 77,
    SellTradeFor = 79,
    AndA = 81,
    WorthNothing = 82,
    Sold = 84,
    BuyTradeFor = 85,
    JoinsFor = 87,
    CannotAfford = 89,
    CannotHire = 91,
    Purchased = 93,
    Joined = 95,
    InStock = 97,
    EquippableBy = 99,
    NoRoomInParty = 100,
    ReplaceOldData = 102,
    WhoseStatus = 104,
    WhoseSpells = 106,
    EquipWhom = 108,
    Nothing = 110,
    HasNothing = 111,
    CannotSteal = 114,
    Stole = 117,
    Miss = 120,
    Fail = 122,
    Learned = 124,
    FoundMoney = 125,
    Gained = 126,
    NoElementalEffects = 130,
    HasNoSpells = 133,
    WhichHero = 135,
    NameTheHero = 137,
    FoundOne = 139,
    FoundSeveral = 141,
    InnCosts = 143,
    YouHave = 145,
    CannotRun = 147,
    LevelUpFor = 149,
    LevelsFor = 151,
    And = 153,
    Day = 154,
    Days = 155,
    Hour = 156,
    Hours = 157,
    Minute = 158,
    Minutes = 159,
    LevelMp = 160,
    WeakTo = 162,
    StrongTo = 165,
    ImmuneTo = 168,
    Absorb = 171,
    Elements = 174,  // Two slots for each of the 64.
    ElementalEffects = 302,
};

using StatNames = EnumArray<Stat, std::string, StatCount>;

// Reads the current game's texts, forgetting those of any game before it.
void loadglobalstrings();
// As before any game is opened: every slot gives its fallback.
void forget_global_strings();

// `fallback` (uncut) serves only when the lump ends before the slot: a slot of length 0 gives "".
std::string readglobalstring(int slot, std::string_view fallback, int max_length = 10);
std::string readglobalstring(TextSlot slot, std::string_view fallback, int max_length = 10);

StatNames getstatnames();

// One name for each of the game's elements.
std::vector<std::string> getelementnames();

}  // namespace zyr
