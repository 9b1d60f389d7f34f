/*
 * Takes the single text box in state::txt from its opening to its dismissal. loadsay() finds the
 * box to show, applies its opening effects and has its slices built; advance_text_box() carries
 * out the closing actions, then either hands over to loadsay() for the next box or clears up. Many
 * effects depend on tags through holds(), so the order of the steps decides which tag changes they
 * see. Whoever opens a box for an NPC sets txt.sayer beforehand.
 */
#include "world/textbox.h"

#include <set>

#include "gamedata/tagstore.h"
#include "graphics/audio/music.h"
#include "graphics/pages.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "party/inventory.h"
#include "party/roster.h"
#include "party/shops/inn.h"
#include "party/shops/shopmenu.h"
#include "scripts/runscript.h"
#include "state/controls.h"
#include "state/currentmap.h"
#include "state/partytables.h"
#include "state/requests.h"
#include "state/scriptvalues.h"
#include "state/sounds.h"
#include "state/tags.h"
#include "ui/slices/slice.h"
#include "world/embedtext.h"
#include "world/gamemenus.h"
#include "world/mapdisplay.h"
#include "world/mapentry.h"
#include "world/npcs.h"
#include "world/textboxslices.h"
#include "world/walkabout.h"

namespace zyr {

TextBoxState state::txt;

namespace {

using state::txt;

// Unlike a door's or an NPC's, a text box's condition of 0 never holds.
bool holds(int condition) {
    return istag(condition, false);
}

// Loads the box, or the one at the end of its "instead" chain; a cycle ends at the first box that is met twice.
// Nothing when the chain ends in a script, which is started.
std::optional<int> follow_insteads(int box_id) {
    for (std::set<int> seen;; box_id = txt.box.instead) {
        // Each turn overwrites txt.box, so on return it holds the box whose number is returned. If
        // box 3 names 5 and 5 names 3, box 3 is loaded again and shown.
        txt.box = loadtextbox(box_id);
        if (!seen.insert(box_id).second || !holds(txt.box.instead_tag)) return box_id;
        if (txt.box.instead < 0) break;
    }
    // A negative number names a script: -12 starts script 12.
    start_script(-txt.box.instead, triggers::InsteadOfTextBox);
    return std::nullopt;
}

void set_backdrop(int backdrop) {
    state::gen[Gen::TextBoxBackdrop] = backdrop;
    correctbackdrop();
}

void start_sounds(const TextBox& box) {
    if (box.choice_enabled) menusound(Gen::AcceptSound);
    if (box.music > 0) {
        // Saved before the new song starts, as state::presentsong changes with it.
        txt.remember_music = state::presentsong;
        wrappedsong(box.music - 1);
    }
    if (box.sound_effect > 0) playsfx(box.sound_effect - 1);
}

void end_sounds(const TextBox& box) {
    if (box.restore_music) {
        const int of_map = state::gmap[GMap::Music];
        // A negative value for the map means that the song from before the box is resumed.
        // Otherwise the number is stored one higher than the song's: 4 plays song 3.
        play_or_stop_song(of_map < 0 ? txt.remember_music : of_map - 1);
    }
    if (box.sound_effect > 0 && box.stop_sound_after) stopsfx(box.sound_effect - 1);
}

void give_or_take_item(int item) {
    if (item > 0) getitem(item, 1);
    if (item < 0) delitem(-item, 1);
}

void visit_inn(int price) {
    // The inn is drawn over a copy of the page, which belongs to this function and goes when it
    // returns.
    const OwnedPage backdrop(duplicatepage(vpage));
    if (!useinn(price, backdrop)) return;
    fade_to_night();
    innrestore();
}

// The sign tells the cases apart: 3 opens shop 2, -50 is an inn at a price of 50, and 0 restores
// the party at once without asking for money.
void visit_shop(int shop_or_price) {
    if (shop_or_price > 0) shop(shop_or_price - 1);
    if (shop_or_price < 0) visit_inn(-shop_or_price);
    if (shop_or_price == 0) innrestore();
}

// A lost battle does not stop the actions after it.
void carry_out_actions(const TextBox& box) {
    // Each condition is tested only when its turn comes, so tags changed by an earlier action
    // count for the later ones. Money comes before the shop, where it can already be spent.
    if (holds(box.money_tag)) add_gold(box.money);
    if (holds(box.battle_tag)) {
        fight_and_return(box.battle);
        restart_random_battle_countdown();
        state::needf = 1;
    }
    if (holds(box.item_tag)) give_or_take_item(box.item);
    if (holds(box.shop_tag)) visit_shop(box.shop);
    if (holds(box.hero_tag)) add_rem_swap_lock_hero(box);
    if (holds(box.door_tag)) use_door_now(box.door);
}

void turn_speaker_back() {
    // There is nothing to undo without an NPC speaker or when he did not turn. He may also have
    // been hidden by tags since, which the null test below covers.
    if (!has_index(state::npc, txt.sayer) || !txt.old_dir) return;
    NPCInst& speaker = state::npc[txt.sayer];
    const NPCType* definition = visible_definition(speaker);
    if (definition != nullptr && definition->facetype == NPCFaceType::FaceLeaderAndTurnBack) speaker.dir = *txt.old_dir;
}

void close_box() {
    unload_sprite_and_pal(txt.portrait);
    if (txt.sl != nullptr) deleteslice(txt.sl);
    txt.showing = txt.fully_shown = false;
}

}  // namespace

void loadsay(int box_id) {
    const std::optional<int> shown = follow_insteads(box_id);
    if (!shown) {
        // No box will be dismissed to release the speaker, so he is released here and can walk
        // again.
        txt.sayer = NoSayer;
        return;
    }
    TextBox& box = txt.box;
    txt.id = *shown;
    txt.choice_cursor = 0;
    state::gen[Gen::TextBoxBackdrop] = 0;
    for (std::string& line : box.text) embedtext(line, TextBoxLineLength);

    // Tags are set before the menu's condition is tested, so a box can open a menu by a tag that
    // it sets itself.
    if (holds(box.settag_tag)) {
        settag(box.settag1);
        settag(box.settag2);
        tag_updates();
    }
    if (box.backdrop > 0) set_backdrop(box.backdrop);
    start_sounds(box);
    if (holds(box.menu_tag)) add_menu(box.menu);

    load_text_box_portrait(box, txt.portrait);
    txt.showing = true;
    txt.fully_shown = false;
    txt.show_lines = 0;
    // The slices are built last because they take the text after embedtext() has changed it.
    init_text_box_slices(txt);
}

void advance_text_box() {
    const TextBox& box = txt.box;
    if (box.backdrop > 0) set_backdrop(0);
    if (box.choice_enabled) {
        menusound(Gen::AcceptSound);
        // The choice sets its tag before the actions, so that they can depend on the answer.
        settag(box.choice_tag[txt.choice_cursor]);
    }
    end_sounds(box);
    carry_out_actions(box);

    if (holds(box.after_tag)) {
        // The next box keeps the speaker, and NPCs and menus do not follow the tags until the last one closes.
        if (box.after >= 0) return loadsay(box.after);
        start_script(-box.after, triggers::AfterTextBox);
    }
    evalitemtags();
    evalherotags();
    tag_updates();
    vishero();
    // Needs txt.sayer, so it must come before the reset below.
    turn_speaker_back();

    close_box();
    txt.sayer = NoSayer;
    txt.id = -1;
    cleartextbox(txt.box);
    discard_input();
}

void drop_text_box() {
    close_box();
    if (state::gen[Gen::TextBoxBackdrop] != 0) set_backdrop(0);
}

void cleanup_text_box() {
    // The slices must be deleted first, since the assignment below drops the only pointer to them
    // that is kept here.
    close_box();
    txt = {};
}

void init_default_text_colors() {
    textcolor(uilook[UiColor::Text], 0);
    for (PlotString& string : state::plotstr) string.col = uilook[UiColor::Text];
}

}  // namespace zyr
