#include "graphics/dissolve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "foundation/enumarray.h"
#include "foundation/random.h"
#include "foundation/rounding.h"
#include "foundation/util.h"

namespace zyr {
namespace {

// One tick of a dissolve: `result` starts as a masked copy of `sprite`, and a style changes it.
struct Dissolve {
    const Frame& sprite;
    Frame& result;
    int w;
    int h;
    int tick;
    double length;

    double progress() const { return tick / length; }
    // As much of `whole` as the ticks so far are of the length.
    int share_of(double whole) const { return round_to_int(whole * tick / length); }

    void hide(int x, int y) const { result.mask_row(y)[x] = 0; }
    void hide_row(int y) const { std::fill_n(result.mask_row(y), w, 0); }

    void put(int x, int y, std::uint8_t color, std::uint8_t opacity) const {
        result.row(y)[x] = color;
        result.mask_row(y)[x] = opacity;
    }

    void copy_row(int from, int to) const {
        std::copy_n(result.row(from), w, result.row(to));
        std::copy_n(result.mask_row(from), w, result.mask_row(to));
    }

    std::optional<std::uint8_t> visible_color(int x, int y) const {
        if (!result.contains(x, y) || result.mask_row(y)[x] == 0) return std::nullopt;
        return result.row(y)[x];
    }
};

// Every pixel has a rank, the same on every tick, and goes when a rising cutoff passes it.
void scatter(const Dissolve& d) {
    constexpr std::uint32_t Ranks = 1U << 30U;
    constexpr int Shifts = 16;
    const double next_seed = random_fraction();
    const auto cutoff = round_to_int<std::int64_t>(static_cast<double>(Ranks) * d.tick / (d.length - 0.5));

    std::mt19937 pattern;  // Its sequence is the same on every machine.
    std::vector<std::uint32_t> column_ranks(d.w + Shifts);
    for (std::uint32_t& rank : column_ranks) rank = pattern() % Ranks;
    for (int y = 0; y < d.h; ++y) {
        const std::uint32_t row_rank = pattern() % Ranks;
        const std::uint32_t shift = pattern() % Shifts;
        for (int x = 0; x < d.w; ++x) {
            if ((row_rank ^ column_ranks[shift + x]) < cutoff) d.hide(x, y);
        }
    }
    seed_random(next_seed);
}

// Hides the squares of one colour among the first `count` pixels in reading order, of which there is at least one.
void hide_squares(const Dissolve& d, int parity, int count) {
    for (int i = 0; i < std::min(std::max(count, 1), d.w * d.h); ++i) {
        if ((i % d.w + i / d.w) % 2 == parity) d.hide(i % d.w, i / d.w);
    }
}

void checkerboard(const Dissolve& d) {
    const int pixels = d.w * d.h;
    const double past_half = d.tick - d.length / 2;
    hide_squares(d, 0, d.share_of(2.0 * pixels));
    if (past_half > 0) hide_squares(d, 1, round_to_int(pixels * past_half * 2 / d.length));
}

void diagonal_wipe(const Dissolve& d) {
    const int reach = d.share_of(2.0 * d.w);
    for (int y = 0; y < d.h && y <= reach; ++y) std::fill_n(d.result.mask_row(y), std::min(reach - y + 1, d.w), 0);
}

void sink(const Dissolve& d) {
    const int depth = d.share_of(d.h);
    if (depth == 0) return;
    for (int y = d.h - 1; y >= 0; --y) y >= depth ? d.copy_row(y - depth, y) : d.hide_row(y);
}

void squash(const Dissolve& d) {
    for (int y = d.h - 1; y >= 0; --y) {
        const int lower = bound(round_to_int(d.h * d.progress() + y * (1 - d.progress())), 0, d.h - 1);
        if (lower <= y) continue;
        d.copy_row(y, lower);
        d.hide_row(y);
    }
}

// Each column is piled up again from the bottom, and a molten pixel adds less than a whole row to its pile.
void melt(const Dissolve& d) {
    constexpr int WholeRow = 256;
    std::vector<int> speed(d.h);
    for (int y = 0; y < d.h; ++y) {
        speed[y] = round_to_int(WholeRow * std::exp(-std::exp(10 * d.progress() - 8 + 6.0 * y / d.h)));
    }

    std::vector<int> padded_piles(d.w + 2);
    int* const pile = &padded_piles[1];
    for (int y = d.h - 1; y >= 0; --y) {
        for (int x = 0; x < d.w; ++x) {
            const int level = pile[x] / WholeRow;
            const std::uint8_t opacity = std::exchange(d.result.mask_row(y)[x], 0);
            d.put(x, d.h - 1 - level, d.result.row(y)[x], opacity);
            pile[x] += speed[opacity == 0 ? y : level];
        }
        // Smoothing a third of the columns each time keeps neighbours together.
        pile[-1] = pile[0];
        pile[d.w] = pile[d.w - 1];
        for (int x = y % 3; x < d.w; x += 3) pile[x] = pile[x - 1] / 4 + pile[x] / 2 + pile[x + 1] / 4;
    }
}

// Usually 0 or a few rows, now and then many.
int random_lift() {
    constexpr int HighestLift = 10000;
    int lift = -2;
    while (random_fraction() >= 0.3 && lift < HighestLift) ++lift;
    return std::max(lift, 0);
}

// Erases from the top, but in each column a shred from just above the erased line floats a little higher.
void drift(const Dissolve& d) {
    const int line = round_to_int((d.h - 1) * d.progress());
    const int rows_per_tick = std::max(1, round_to_int(d.h / d.length));
    for (int x = 0; x < d.w; ++x) {
        int shred = round_to_int(random_fraction() * (rows_per_tick + 5));
        const int top = std::max(0, line - random_lift() - shred + 1);
        int source = std::max(0, line - shred + 1);
        for (int y = 0; y <= line; ++y) {
            if (y >= top && shred > 0) {
                d.put(x, y, d.result.row(source)[x], d.result.mask_row(source)[x]);
                ++source;
                --shred;
            } else {
                d.hide(x, y);
            }
        }
    }
}

// Erases from the top, and smears the colours of the two rows at the edge upwards.
void streaks(const Dissolve& d) {
    constexpr int StreakRows = 11;
    const int edge = round_to_int((d.h - 2) * d.progress() + 1);
    for (int y = 0; y <= edge - 2; ++y) d.hide_row(y);
    for (int x = 0; x < d.w; ++x) {
        int y = edge;
        for (const std::optional<std::uint8_t> color : {d.visible_color(x, edge), d.visible_color(x, edge - 1)}) {
            if (!color) break;
            for (const int end = std::max(y - StreakRows, -1); y > end; --y) d.put(x, y, *color, 1);
        }
    }
}

// Moves every pixel towards the centre column, and `fall` of the way towards the bottom row.
void gather(const Dissolve& d, double fall) {
    frame_clear(d.result);
    for (int y = 0; y < d.h; ++y) {
        const int to_y = round_to_int(y * (1 - fall) + (d.h - 1) * fall);
        for (int x = 0; x < d.w; ++x) {
            const int to_x = round_to_int(x * (1 - d.progress()) + (d.w - 1) * 0.5 * d.progress());
            d.put(to_x, to_y, d.sprite.row(y)[x], d.sprite.opacity_row(y)[x]);
        }
    }
}

void squeeze(const Dissolve& d) {
    gather(d, 0);
}

void shrink(const Dissolve& d) {
    gather(d, d.progress());
}

// Replays the ticks so far. A charge builds up ever faster, and whenever it overflows the next ticks are blank.
void blink(const Dissolve& d) {
    int charge = 0;
    for (std::int64_t tick = 0; tick <= d.tick; ++tick) {
        const double progress = static_cast<double>(tick) / d.length;
        const int interval = std::max(round_to_int((1 - progress) * 60 + progress * 25), 1);
        charge += round_to_int(60.0 * static_cast<double>(tick) / d.length);
        if (charge <= interval) continue;
        tick += charge / interval;
        if (tick > d.tick) frame_clear(d.result);
        charge %= 100;
    }
}

struct Style {
    void (*apply)(const Dissolve&);
    int columns_per_tick;  // Decides the default length.
};

constexpr int Slow = 2;
constexpr int Fast = 5;

// In the order of DissolveStyle.
constexpr std::array<Style, 11> Styles = {{
    {scatter, Slow},
    {checkerboard, Slow},
    {diagonal_wipe, Slow},
    {sink, Slow},
    {squash, Fast},
    {melt, Slow},
    {drift, Fast},
    {streaks, Fast},
    {squeeze, Fast},
    {shrink, Fast},
    {blink, Slow},
}};

}  // namespace

FrameRef frame_dissolved(const Frame& sprite, int length, int tick, DissolveStyle style) {
    const bool over = tick > length;
    FrameRef result = frame_duplicate(&sprite, over, true);
    if (!result || over || sprite.w == 0 || sprite.h == 0 || !has_index(Styles, to_int(style))) return result;
    Styles[to_int(style)].apply({.sprite = sprite,
                                 .result = *result,
                                 .w = sprite.w,
                                 .h = sprite.h,
                                 .tick = std::max(tick, 0),
                                 .length = static_cast<double>(std::max(length, 1))});
    return result;
}

int default_dissolve_time(DissolveStyle style, int width) {
    const int columns_per_tick = has_index(Styles, to_int(style)) ? Styles[to_int(style)].columns_per_tick : Slow;
    return round_to_int(static_cast<double>(width) / columns_per_tick);
}

}  // namespace zyr
