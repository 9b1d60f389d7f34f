/*
 * Builds the global text lump, in which a text is found by its position alone: slot n starts at
 * byte 11 * n. The texts of the game are laid over a set of usual English ones, everything after
 * the last slot the game gave is dropped, and the rest is written in slot order. The map keeps
 * that order, and the writing loop depends on it, because it only ever extends the lump towards
 * higher slots.
 */
#include "gamekit/texts.h"

#include <string_view>

namespace zyr {
namespace {

// One length byte and up to 10 characters. A longer text runs on into the slots after it: "No
// Elemental Effects" has 20 characters, so it takes 21 bytes and reaches into a second slot.
constexpr std::size_t SlotBytes = 11;

struct UsualText {
    TextSlot slot;
    std::string_view text;
};

// The order of the rows does not matter, as they go into a map sorted by slot. If a slot were
// listed twice, the later row would win.
constexpr UsualText UsualTexts[] = {
    {TextSlot::Hp, "HP"},
    {TextSlot::Mp, "MP"},
    {TextSlot::Atk, "Atk"},
    {TextSlot::Aim, "Aim"},
    {TextSlot::ExtraHits, "HitX"},
    {TextSlot::Def, "Def"},
    {TextSlot::Dodge, "Dog"},
    {TextSlot::Counter, "Counter"},
    {TextSlot::Speed, "Speed"},
    {TextSlot::Mag, "Mag"},
    {TextSlot::Will, "Wil"},
    {TextSlot::Focus, "Focus"},
    {TextSlot::Money, "Money"},
    {TextSlot::Experience, "Experience"},
    {TextSlot::Item, "Item"},
    {TextSlot::Done, "DONE"},
    {TextSlot::Autosort, "AUTOSORT"},
    {TextSlot::Trash, "TRASH"},
    {TextSlot::Weapon, "Weapon"},
    {TextSlot::RemoveEquipment, "-REMOVE-"},
    {TextSlot::ExitEquipment, "-EXIT-"},
    {TextSlot::Discard, "Discard"},
    {TextSlot::Cannot, "Cannot"},
    {TextSlot::Level, "Level"},
    {TextSlot::Yes, "Yes"},
    {TextSlot::No, "No"},
    {TextSlot::ExitSpells, "Exit"},
    {TextSlot::ForNext, "for next"},
    {TextSlot::RemoveHero, "-REMOVE-"},
    {TextSlot::Pay, "Pay"},
    {TextSlot::CancelInn, "Cancel"},
    {TextSlot::CancelSpell, "(CANCEL)"},
    {TextSlot::NewGame, "New Game"},
    {TextSlot::ExitGame, "Exit"},
    {TextSlot::Pause, "PAUSE"},
    {TextSlot::QuitPlaying, "Quit Playing?"},
    {TextSlot::QuitYes, "Yes"},
    {TextSlot::QuitNo, "No"},
    {TextSlot::CancelSave, "CANCEL"},
    {TextSlot::Items, "Items"},
    {TextSlot::Spells, "Spells"},
    {TextSlot::Status, "Status"},
    {TextSlot::Equip, "Equip"},
    {TextSlot::Order, "Order"},
    {TextSlot::Team, "Team"},
    {TextSlot::Save, "Save"},
    {TextSlot::Quit, "Quit"},
    {TextSlot::Map, "Map"},
    {TextSlot::Volume, "Volume"},
    {TextSlot::Buy, "Buy"},
    {TextSlot::Sell, "Sell"},
    {TextSlot::Inn, "Inn"},
    {TextSlot::Hire, "Hire"},
    {TextSlot::ExitShop, "Exit"},
    {TextSlot::CannotSell, "CANNOT SELL"},
    {TextSlot::Worth, "Worth"},
    {TextSlot::SellTradeFor, "Trade for"},
    {TextSlot::AndA, "and a"},
    {TextSlot::WorthNothing, "Worth Nothing"},
    {TextSlot::Sold, "Sold"},
    {TextSlot::BuyTradeFor, "Trade for"},
    {TextSlot::JoinsFor, "Joins for"},
    {TextSlot::CannotAfford, "Cannot Afford"},
    {TextSlot::CannotHire, "Cannot Hire"},
    {TextSlot::Purchased, "Purchased"},
    {TextSlot::Joined, "Joined!"},
    {TextSlot::InStock, "in stock"},
    {TextSlot::EquippableBy, "Equip:"},
    {TextSlot::NoRoomInParty, "No Room in Party"},
    {TextSlot::ReplaceOldData, "Replace Old Data?"},
    {TextSlot::WhoseStatus, "Whose Status?"},
    {TextSlot::WhoseSpells, "Whose Spells?"},
    {TextSlot::EquipWhom, "Equip Whom?"},
    {TextSlot::Nothing, "Nothing"},
    {TextSlot::HasNothing, "Has Nothing"},
    {TextSlot::CannotSteal, "Cannot Steal"},
    {TextSlot::Stole, "Stole"},
    {TextSlot::Miss, "miss"},
    {TextSlot::Fail, "fail"},
    {TextSlot::Learned, "learned"},
    {TextSlot::FoundMoney, "Found"},
    {TextSlot::Gained, "Gained"},
    {TextSlot::NoElementalEffects, "No Elemental Effects"},
    {TextSlot::HasNoSpells, "has no spells"},
    {TextSlot::WhichHero, "Which Hero?"},
    {TextSlot::NameTheHero, "Name the Hero"},
    {TextSlot::FoundOne, "Found a"},
    {TextSlot::FoundSeveral, "Found"},
    {TextSlot::InnCosts, "THE INN COSTS"},
    {TextSlot::YouHave, "You have"},
    {TextSlot::CannotRun, "CANNOT RUN!"},
    {TextSlot::LevelUpFor, "Level up for"},
    {TextSlot::LevelsFor, "levels for"},
    {TextSlot::And, "and"},
    {TextSlot::Day, "day"},
    {TextSlot::Days, "days"},
    {TextSlot::Hour, "hour"},
    {TextSlot::Hours, "hours"},
    {TextSlot::Minute, "minute"},
    {TextSlot::Minutes, "minutes"},
    {TextSlot::LevelMp, "Level MP"},
    {TextSlot::WeakTo, "Weak to $E"},
    {TextSlot::StrongTo, "Strong to $E"},
    {TextSlot::ImmuneTo, "Immune to $E"},
    {TextSlot::Absorb, "Absorb $E"},
    {TextSlot::ElementalEffects, "Elemental Effects:"},
};

TextSlot nth(TextSlot first, int index) {
    return static_cast<TextSlot>(to_int(first) + index);
}

GlobalTexts usual_texts() {
    GlobalTexts texts;
    for (const UsualText& usual : UsualTexts) texts[usual.slot] = usual.text;
    // Numbered families of slots are filled by loops. Indices count from 0 but the names from 1,
    // so element 0 is "Element1".
    for (int armor = 0; armor < 4; ++armor)
        texts[nth(TextSlot::ArmorSlots, armor)] = "Armor" + std::to_string(armor + 1);
    for (int element = 0; element < MaxElements; ++element) {
        const std::string name = "Element" + std::to_string(element + 1);
        texts[element_name_slot(element)] = name;
        // The first OldElementCount elements also have a name and an enemy type in the older
        // slots. Later elements have only the entry written above.
        if (element >= OldElementCount) continue;
        texts[nth(TextSlot::OldElements, element)] = name;
        texts[nth(TextSlot::OldEnemyTypes, element)] = "Type" + std::to_string(element + 1);
    }
    return texts;
}

}  // namespace

TextSlot element_name_slot(int element) {
    // Element names lie two slots apart, which leaves 22 bytes for each: the length and up to 21
    // characters. Element 3 is therefore 6 slots after the first.
    return nth(TextSlot::Elements, 2 * element);
}

std::string global_text_lump(const GlobalTexts& texts) {
    // Without any text there is no last slot to end at, and rbegin() below needs one.
    if (texts.empty()) return "";
    GlobalTexts all = texts;
    // merge() adds only the slots that are not there yet, so a text of the game wins over the
    // usual one.
    all.merge(usual_texts());
    // Cuts off what the merge added beyond the last text of the game. If the game gives only slot
    // 5, the usual texts up to slot 5 stay and the later ones go.
    all.erase(all.upper_bound(texts.rbegin()->first), all.end());

    std::string lump;
    for (const auto& [slot, text] : all) {
        // Moves to the start of the slot, filling any gap with zero bytes. It also cuts a text
        // that has run into this slot, so a long text survives whole only if the slots it covers
        // have no entry of their own.
        lump.resize(SlotBytes * to_int(slot));
        // The length has a single byte, so a text must not be longer than 255 characters.
        lump += static_cast<char>(text.size()) + text;
    }
    // Rounds up to whole slots: 21 bytes become (21 + 10) / 11 * 11 = 22, and 22 stay 22.
    lump.resize((lump.size() + SlotBytes - 1) / SlotBytes * SlotBytes);
    return lump;
}

}  // namespace zyr
