#include "state/tags.h"

#include <gmock/gmock.h>

#include "foundation/globals.h"
#include "gamedata/binsize.h"
#include "gamedata/items.h"
#include "gamedata/tagstore.h"
#include "state/partytables.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<int> tags_on() {
    std::vector<int> on;
    for (int tag = 2; tag < TagCount; ++tag) {
        if (istag(tag, false)) on.push_back(tag);
    }
    return on;
}

// Each test starts with every tag off, and leaves the tags as it found them.
class Tags : public testing::Test {
    ScopedValue<decltype(state::tag)> tags_{state::tag, {}};
};

TEST_F(Tags, TheSignCountsOnlyWhenNoValueIsGiven) {
    settag(5);
    settag(-6, true);
    settag(2047, true);
    EXPECT_THAT(tags_on(), ElementsAre(5, 6, 2047));
    settag(-5);
    settag(6, false);
    EXPECT_THAT(tags_on(), ElementsAre(2047));
}

TEST_F(Tags, ConstantsAndNumbersBeyondTheStoreAreNeverWritten) {
    for (const int tag : {0, 1, -1, 2048, INT_MAX, INT_MIN}) settag(tag, true);
    EXPECT_THAT(state::tag, testing::Each(0));
}

class AutomaticTags : public Tags {
protected:
    AutomaticTags() {
        for (const BinsizeId kind : {BinsizeId::Hero, BinsizeId::Item}) setbinsize(kind, curbinsize(kind));
        state::gen[Gen::MaxHero] = state::gen[Gen::MaxItem] = 1;
        saveherodata({.have_tag = 10, .alive_tag = 11, .leader_tag = 12, .active_tag = 13}, 0);
        saveherodata({.have_tag = 20, .alive_tag = 21, .leader_tag = 22, .active_tag = 23}, 1);
        saveitemdata({.own_tag = 30, .in_inventory_tag = 31, .equipped_tag = 32, .equipped_by_active_tag = 33}, 0);
        saveitemdata({.own_tag = 30, .in_inventory_tag = 41}, 1);
        load_special_tag_caches();
    }

private:
    ScopedValue<std::string> workingdir_{workingdir, "."};
    ScopedValue<std::string> game_{game, "./quest"};
    ScopedValue<decltype(state::gen)> gen_{state::gen};
    ScopedValue<decltype(state::hero)> hero_{state::hero};
    ScopedValue<decltype(state::gam.hero)> heroes_{state::gam.hero};
    ScopedValue<decltype(state::eqstuf)> equipment_{state::eqstuf};
    ScopedValue<decltype(state::inventory)> inventory_{state::inventory};
};

TEST_F(AutomaticTags, FollowTheHeroes) {
    state::hero[2] = 1;
    state::gam.hero[2].stat.cur[Stat::Hp] = 5;
    state::hero[7] = 2;  // Dead, in the reserve.
    evalherotags();
    EXPECT_THAT(tags_on(), ElementsAre(10, 11, 12, 13, 20));

    state::hero = {};
    state::hero[0] = 900;  // The game has no such hero.
    evalherotags();
    EXPECT_THAT(tags_on(), IsEmpty());
}

TEST_F(AutomaticTags, FollowTheItems) {
    state::eqstuf[7][1] = 1;
    evalitemtags();
    EXPECT_THAT(tags_on(), ElementsAre(30, 32));

    state::eqstuf[7][1] = 40000;
    state::inventory[0] = {.used = true, .id = -3, .num = 1};
    state::inventory[599] = {.used = true, .id = 1, .num = 1};
    evalitemtags();
    EXPECT_THAT(tags_on(), ElementsAre(30, 41));

    state::eqstuf[3][0] = 1;
    evalitemtags();
    EXPECT_THAT(tags_on(), ElementsAre(30, 32, 33, 41));
}

}  // namespace
}  // namespace zyr
