/*
 * Keeps loaded scripts in 256 buckets by id and evicts the lowest scoring ones when the word
 * budget or the script limit is reached. loadscript() looks in the bucket first, then reads the
 * file, makes room and inserts. Eviction and reloading both end in delete_scriptdata(), which
 * keeps the totals right and detaches running instances before the code goes.
 */
#include "scripts/scriptcache.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/lumpfile.h"
#include "foundation/rounding.h"
#include "scripts/scriptfile.h"
#include "scripts/scriptnames.h"
#include "scripts/scriptstate.h"
#include "ui/errorscreen.h"

namespace zyr {
namespace {

constexpr int ScriptsKeptByEviction = 336;

using Bucket = std::vector<std::unique_ptr<ScriptData>>;  // Newest first.
std::array<Bucket, 256> buckets;

Bucket& bucket_of(int id) {
    // The cast keeps the index in range for negative ids too: -1 falls in bucket 255.
    return buckets[static_cast<unsigned>(id) % buckets.size()];
}

std::vector<ScriptData*> cached_scripts() {
    std::vector<ScriptData*> scripts;
    for (const Bucket& bucket : buckets) {
        for (const auto& script : bucket) scripts.push_back(script.get());
    }
    return scripts;
}

// Recent, much used and small scripts are worth keeping.
int score(const ScriptData* script) {
    // The lowest score is evicted first. A script of 640 words, used 160 times and last 50 ticks
    // ago, scores -50 + 104 - 10 = 44. The two formulas for uses meet at 100, and the result stops
    // at 200.
    const int age = std::max(script->lastuse - state::scriptctr, -400);
    const int uses = script->totaluse < 100 ? script->totaluse : std::min(script->totaluse / 16 + 94, 200);
    return age + uses - script->size() / 64;
}

// Frees more than is asked for, so that a series of loads does not evict every time.
int eviction_target(int mem) {
    constexpr int HalfBudget = ScriptMemoryBudget / 2;
    // Above half the budget the cut grows with the request: for 65536 words the target is 49152,
    // while 32768 or less is taken as it is.
    return mem <= HalfBudget ? mem : round_to_int(mem * (1 - (mem - HalfBudget) * 0.5 / ScriptMemoryBudget));
}

void detach_instances(const ScriptData& script) {
    for (ScriptInst& instance : std::span(state::scrat).first(state::nowscript + 1)) {
        if (instance.scr != &script) continue;
        // The position is saved while the code is still there to be read; once scr is null, the
        // instance has only this copy.
        instance.cur = current_node(instance);
        instance.scr = nullptr;
    }
}

}  // namespace

ScriptData* loadscript(int id) {
    Bucket& bucket = bucket_of(id);
    for (const auto& script : bucket) {
        if (script->id == id) return script.get();
    }

    std::optional<ScriptData> script = read_script_file(id);
    if (!script) return nullptr;
    if (state::totalscrmem + script->size() > ScriptMemoryBudget || state::numloadedscr == MaxLoadedScripts) {
        // A script larger than the whole budget makes this negative, which empties the cache. The
        // bucket reference stays valid, since only elements inside buckets are erased.
        freescripts(ScriptMemoryBudget - script->size());
    }
    ++state::numloadedscr;
    state::totalscrmem += script->size();
    return bucket.insert(bucket.begin(), std::make_unique<ScriptData>(std::move(*script)))->get();
}

void freescripts(int mem) {
    std::vector<ScriptData*> scripts = cached_scripts();
    std::ranges::stable_sort(scripts, {}, score);
    const int target = eviction_target(mem);
    for (ScriptData* script : scripts) {
        // Both limits must be met before eviction stops. With mem at 0 or below it goes on to the
        // last script.
        if (mem > 0 && state::totalscrmem <= target && state::numloadedscr <= ScriptsKeptByEviction) return;
        delete_scriptdata(*script);
    }
}

void delete_scriptdata(ScriptData& script) {
    state::totalscrmem -= script.size();
    --state::numloadedscr;
    if (script.refcount != 0) detach_instances(script);
    Bucket& bucket = bucket_of(script.id);
    bucket.erase(std::ranges::find(bucket, &script, &Bucket::value_type::get));
}

// Scripts that have no room to be unpacked would only seem damaged, so the player says where the room is missing.
void unlump_scripts() {
    if (isfile(game + ".zsp") && !unlump(game + ".zsp", tmpdir) && is_out_of_space(errno)) {
        fatalerror(no_space_message(tmpdir));
    }
}

void reload_scripts() {
    unlump_scripts();
    for (ScriptData* script : cached_scripts()) {
        if (script->refcount == 0) {
            delete_scriptdata(*script);
        } else {
            debug("not reloading script {} because it's in use: refcount={}", scriptname(script->id), script->refcount);
        }
    }
    if (state::numloadedscr == 0) return;
    notification(
        fmt::format("{} scripts are in use and couldn't be freed (see g_debug.txt for details)", state::numloadedscr));
}

}  // namespace zyr
