/*
 * Runs a modal loop in which the leader's sprite walks left or right, and the distance walked
 * becomes the answer. update() changes the QuitPrompt and draw() shows it, until update() returns
 * false or the screen ends. Walking left sets state::abortg to Abort::Quit and Cancel sets
 * Abort::No, while walking right leaves it as it was.
 */
#include "world/quitprompt.h"

#include <cstdlib>
#include <string>

#include "foundation/textformat.h"
#include "gamedata/globaltext.h"
#include "graphics/text.h"
#include "graphics/uilook.h"
#include "state/caterpillar.h"
#include "state/modalscreen.h"
#include "state/requests.h"
#include "ui/boxes.h"
#include "ui/listdraw.h"
#include "world/walkabout.h"

namespace zyr {
namespace {

// How far from the middle the leader must walk, in pixels.
constexpr int AnswerDistance = 20;  // Beyond this the use key answers.
constexpr int ExitDistance = 50;    // Beyond this he has answered without it.

// The texts are read once, when the prompt opens. The offset is in pixels from the middle,
// negative to the left.
struct QuitPrompt {
    std::string question = readglobalstring(TextSlot::QuitPlaying, "Quit Playing?", 20);
    std::string yes = readglobalstring(TextSlot::QuitYes, "Yes");
    std::string no = readglobalstring(TextSlot::QuitNo, "No");
    int offset = 0;
    DirectionCode facing = DirectionCode::Down;
};

void walk(QuitPrompt& prompt, DirectionCode direction) {
    constexpr int Speed = 5;
    prompt.facing = direction;
    prompt.offset += direction == DirectionCode::Left ? -Speed : Speed;
}

bool update(QuitPrompt& prompt) {
    state::wtog[0] = next_walk_phase(state::wtog[0]);
    if (pressed(ControlSlot::Cancel)) {
        state::abortg = Abort::No;
        return false;
    }
    // The distance must be exceeded, not just reached. At 5 pixels a frame, the use key works from
    // 25, after five steps, and without it the prompt ends at 55, after eleven.
    if (std::abs(prompt.offset) > (pressed(ControlSlot::Use) ? AnswerDistance : ExitDistance)) {
        if (prompt.offset > 0) return false;
        state::abortg = Abort::Quit;
        fadeout(0, 0, 0);
        return false;
    }
    if (held(ControlSlot::Left)) walk(prompt, DirectionCode::Left);
    // With both keys held the two steps cancel out, and the leader faces right because this one
    // comes last.
    if (held(ControlSlot::Right)) walk(prompt, DirectionCode::Right);
    return true;
}

void draw(const QuitPrompt& prompt, const ModalScreen& screen) {
    const int page = screen.page();
    centerbox(160, 95, 200, 42, 15, page);
    const GraphicPair& leader = state::herow[0];
    if (const Frame* frame = leader.sprite.element(walkabout_frame(prompt.facing, state::wtog[0]))) {
        frame_draw(frame, leader.pal.get(), 150 + prompt.offset, 90, 1, true, page);
    }
    const auto color = [&](bool chosen) { return menu_row_color(chosen, false, screen.tog()); };
    edgeprint(prompt.question, xstring(prompt.question, 160), 80, uilook[UiColor::Text], page);
    // An answer lights up at the same distance from which the use key accepts it.
    edgeprint(prompt.yes, 70, 96, color(prompt.offset < -AnswerDistance), page);
    // The text ends at a fixed x, so a longer word grows to the left.
    edgeprint(prompt.no, 256 - GlyphSize * static_cast<int>(prompt.no.size()), 96,
              color(prompt.offset > AnswerDistance), page);
}

}  // namespace

void verquit() {
    QuitPrompt prompt;
    ModalScreen screen({.backdrop = ModalScreen::Backdrop::None, .discard_keys = false});
    while (screen.next_frame() && update(prompt)) draw(prompt, screen);
    // Keeps the key that gave the answer from acting on whatever runs next.
    discard_input();
}

}  // namespace zyr
