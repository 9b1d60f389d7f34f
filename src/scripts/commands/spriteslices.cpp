// Commands for sprite slices.

#include <fmt/core.h>

#include "scripts/commands/library.h"
#include "scripts/commands/slicefields.h"
#include "ui/slices/slicefiles.h"
#include "ui/slices/spriteslice.h"

namespace zyr {
namespace {

// Scripts load, replace, clone, free, inspect and alter sprite slices through these handlers. A
// script holds a handle, which a check such as valid_plotsprite turns into a Slice pointer; when
// that is null, the handler stops and leaves the result alone. Most handlers are templates over a
// sprite kind or a field, so the table picks the variant and little code is repeated. Changes to a
// loaded sprite go through a SpriteChange, not straight into the slice's data.
template <SpriteKind Kind>
void load_sprite(Args args) {
    state::scriptret = load_sprite_plotslice(Kind, args[0], args[1]);
}

// The slice handle comes first here, so the two values that load_sprite takes from places 0 and 1
// sit in places 1 and 2.
template <SpriteKind Kind>
void replace_sprite(Args args) {
    replace_sprite_plotslice(args[0], Kind, args[1], args[2]);
}

// A backdrop command has no argument for the last value. Passing std::nullopt says so, where a
// number such as 0 or -1 could be mistaken for a script's choice.
void load_backdrop_sprite(Args args) {
    state::scriptret = load_sprite_plotslice(SpriteKind::Backdrop, args[0], std::nullopt);
}

void replace_backdrop_sprite(Args args) {
    replace_sprite_plotslice(args[0], SpriteKind::Backdrop, args[1], std::nullopt);
}

void clonesprite(Args args) {
    // The source is checked before the new slice is made, so a bad handle leaves no stray slice
    // behind.
    const Slice* sprite = valid_plotsprite(args[0]);
    if (!sprite) return;
    Slice* copy = new_script_slice(SliceType::Sprite);
    if (!copy) return;
    clone_slice_data(*sprite, *copy);
    // The copy gets a handle of its own, and the result is set only once the copying is done.
    state::scriptret = create_plotslice_handle(copy);
}

void freesprite(Args args) {
    // The check is the one for slices of any type, so that a slice of the wrong type reaches the
    // error below, which names its type.
    Slice* slice = valid_plotslice(args[0], ErrorLevel::Warning);
    if (!slice) return;
    if (slice->slicetype == SliceType::Sprite) {
        deleteslice(slice);
    } else {
        scripterr(fmt::format("free sprite: slice {} is a {}", args[0], slicetypename(slice)),
                  ErrorLevel::BadOperation);
    }
}

// Fixes the check to valid_plotsprite, so that a table row needs to name only the field to read.
template <auto Field>
constexpr auto get_sprite_field = get_slice_data<valid_plotsprite, Field>;

// One handler serves every setter. The check is a parameter because the table gives palette and
// frame the looser valid_plotslice, and flips and transparency valid_plotsprite.
template <SliceCheck Valid, std::optional<int> SpriteChange::*Field>
void change_sprite(Args args) {
    SpriteChange change;
    // Only the chosen field is filled in. For SetSpriteFrame with a second argument of 2,
    // change.frame becomes 2 and the other fields stay as SpriteChange starts them.
    change.*Field = args[1];
    if (Slice* slice = Valid(args[0])) changespriteslice(slice, change);
}

void getspritetype(Args args) {
    const Slice* slice = valid_plotslice(args[0]);
    if (!slice) return;
    const auto* sprite = slice->data<SpriteSliceData>();
    // Any slice may be asked about: one that carries no sprite data gives -1, not an error.
    state::scriptret = sprite ? to_int(sprite->spritetype) : -1;
}

void spriteframecount(Args args) {
    const Slice* slice = valid_plotsprite(args[0]);
    // The count comes from the table of sprite types, not from the slice. The data pointer is used
    // untested, which relies on valid_plotsprite letting through only slices with SpriteSliceData.
    if (slice) state::scriptret = sprite_sizes[slice->data<SpriteSliceData>()->spritetype].frames;
}

void getspritepalette(Args args) {
    const Slice* slice = valid_plotsprite(args[0]);
    if (!slice) return;
    const SpriteSliceData& sprite = *slice->data<SpriteSliceData>();
    // The result is set before the warning, so a script gets the stored number even for an
    // unpaletted sprite.
    state::scriptret = sprite.pal;
    if (!sprite.paletted) scripterr("get sprite palette: this sprite is unpaletted", ErrorLevel::Warning);
}

constexpr Command SpriteSliceCommands[] = {
    {CommandId::LoadHeroSprite, load_sprite<SpriteKind::Hero>},
    {CommandId::LoadSmallEnemySprite, load_sprite<SpriteKind::SmallEnemy>},
    {CommandId::LoadMediumEnemySprite, load_sprite<SpriteKind::MediumEnemy>},
    {CommandId::LoadLargeEnemySprite, load_sprite<SpriteKind::LargeEnemy>},
    {CommandId::LoadWalkaboutSprite, load_sprite<SpriteKind::Walkabout>},
    {CommandId::LoadWeaponSprite, load_sprite<SpriteKind::Weapon>},
    {CommandId::LoadAttackSprite, load_sprite<SpriteKind::Attack>},
    {CommandId::LoadBorderSprite, load_sprite<SpriteKind::BoxBorder>},
    {CommandId::LoadPortraitSprite, load_sprite<SpriteKind::Portrait>},
    {CommandId::LoadBackdropSprite, load_backdrop_sprite},

    {CommandId::ReplaceHeroSprite, replace_sprite<SpriteKind::Hero>},
    {CommandId::ReplaceSmallEnemySprite, replace_sprite<SpriteKind::SmallEnemy>},
    {CommandId::ReplaceMediumEnemySprite, replace_sprite<SpriteKind::MediumEnemy>},
    {CommandId::ReplaceLargeEnemySprite, replace_sprite<SpriteKind::LargeEnemy>},
    {CommandId::ReplaceWalkaboutSprite, replace_sprite<SpriteKind::Walkabout>},
    {CommandId::ReplaceWeaponSprite, replace_sprite<SpriteKind::Weapon>},
    {CommandId::ReplaceAttackSprite, replace_sprite<SpriteKind::Attack>},
    {CommandId::ReplaceBorderSprite, replace_sprite<SpriteKind::BoxBorder>},
    {CommandId::ReplacePortraitSprite, replace_sprite<SpriteKind::Portrait>},
    {CommandId::ReplaceBackdropSprite, replace_backdrop_sprite},

    {CommandId::CloneSprite, clonesprite},
    {CommandId::FreeSprite, freesprite},
    {CommandId::PutSprite, place_slice<valid_plotsprite>},

    {CommandId::SliceIsSprite, slice_is<SliceType::Sprite>},
    {CommandId::GetSpriteType, getspritetype},
    {CommandId::SpriteFrameCount, spriteframecount},
    {CommandId::GetSpritePalette, getspritepalette},
    {CommandId::GetSpriteSetNumber, get_sprite_field<&SpriteSliceData::record>},
    {CommandId::GetSpriteFrame, get_sprite_field<&SpriteSliceData::frame>},
    {CommandId::SpriteIsHorizFlipped, get_sprite_field<&SpriteSliceData::fliphoriz>},
    {CommandId::SpriteIsVertFlipped, get_sprite_field<&SpriteSliceData::flipvert>},
    {CommandId::SpriteIsTransparent, get_sprite_field<&SpriteSliceData::trans>},

    {CommandId::SetSpritePalette, change_sprite<valid_plotslice, &SpriteChange::pal>},
    {CommandId::SetSpriteFrame, change_sprite<valid_plotslice, &SpriteChange::frame>},
    {CommandId::HorizFlipSprite, change_sprite<valid_plotsprite, &SpriteChange::fliph>},
    {CommandId::VertFlipSprite, change_sprite<valid_plotsprite, &SpriteChange::flipv>},
    {CommandId::SetSpriteTransparency, change_sprite<valid_plotsprite, &SpriteChange::trans>},
};

}  // namespace

std::span<const Command> sprite_slice_commands() {
    return SpriteSliceCommands;
}

}  // namespace zyr
