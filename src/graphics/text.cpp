/*
 * Builds fonts from packed bits and draws strings with them. A font has up to two layers of
 * glyphs, whose pixels are small numbers that a text palette turns into colours. The edged font is
 * derived from the plain one, so the plain one must be built first. Drawing walks the string once
 * for each layer, obeying tags on the way if asked to. The page versions take their colours from
 * the shared `textfg` and `textbg`, which stay set until the next change.
 */
#include "graphics/text.h"

#include <cctype>
#include <optional>

#include "foundation/debuglog.h"
#include "foundation/util.h"
#include "graphics/pages.h"
#include "graphics/uilook.h"

namespace zyr {

EnumArray<FontId, Font, 3> fonts;
int textfg = 0;
int textbg = 0;

namespace {

// The layer numbers index Font::sprite, and are also the order of drawing.
constexpr int OutlineLayer = 0;
constexpr int GlyphLayer = 1;

// The pixel values of glyphs, and so the entries of a text palette.
constexpr int Paper = 0;
constexpr int Ink = 1;
// Must equal the `cols` of an edged font made from the plain one, because the outline's pixels are
// written with that value.
constexpr int OutlineInk = 2;

// A record that points into the layer's image.
Frame glyph_of(const FontLayer& layer, int code) {
    // Glyphs are packed without gaps, so the pitch is the glyph's own width. The frame borrows its
    // pixels, and the layer must outlive it.
    const FontChar& place = layer.chdata[code];
    return {.w = place.w, .h = place.h, .pitch = place.w, .image = layer.spr->image + place.offset};
}

void unpack_glyph(std::span<const int> words, int code, Frame glyph) {
    for (int x = 0; x < GlyphSize; ++x) {
        // Column 3 of character 65 is column 523 overall, so it is in word 261. It is odd, and so
        // comes from the high byte.
        const int word = (code * GlyphSize + x) / 2;
        const int column = has_index(words, word) ? words[word] >> x % 2 * 8 : 0;
        for (int y = 0; y < GlyphSize; ++y) glyph.row(y)[x] = column >> y & 1;
    }
}

// `outline` is one pixel larger than `glyph` on every side.
void trace_outline(const Frame& glyph, Frame outline, std::uint8_t color) {
    for (int y = 0; y < glyph.h; ++y) {
        for (int x = 0; x < glyph.w; ++x) {
            if (glyph.row(y)[x] == Paper) continue;
            // Pixel (x, y) of the glyph lies at (x + 1, y + 1) in the outline, so these are its
            // neighbours above, left, right and below. Diagonal neighbours stay blank.
            outline.row(y)[x + 1] = color;
            outline.row(y + 1)[x] = color;
            outline.row(y + 1)[x + 2] = color;
            outline.row(y + 2)[x + 1] = color;
        }
    }
}

// Boxes are laid out first, since the image can be allocated only when their total size is known.
// An 8 x 8 glyph gets a 10 x 10 box, so character 2 starts at offset 200. Moving the box by -1
// keeps the outline centred on its glyph.
std::shared_ptr<const FontLayer> outline_layer(const FontLayer& glyphs, int color) {
    auto layer = std::make_shared<FontLayer>(FontLayer{.chdata = glyphs.chdata});
    int size = 0;
    for (FontChar& place : layer->chdata) {
        place.offset = size;
        place.offx -= 1;
        place.offy -= 1;
        place.w += 2;
        place.h += 2;
        size += place.w * place.h;
    }
    layer->spr = frame_new(size, 1);
    for (int code = 0; code < GlyphCount; ++code) trace_outline(glyph_of(glyphs, code), glyph_of(*layer, code), color);
    return layer;
}

// "${", a letter, an argument of at least one character, and "}".
struct TextTag {
    char letter;
    int argument;
    std::size_t length;
};

constexpr char ColorTag = 'K';
constexpr char FontTag = 'F';
constexpr int BackToStart = -1;

// For "${K15}" the argument starts at index 3 and the brace is at 5, which gives argument 15 and
// length 6. The letter may be in either case. Whatever is not recognised yields nothing and is
// drawn as ordinary text.
std::optional<TextTag> tag_at_start(std::string_view text) {
    constexpr std::size_t ArgumentStart = 3;
    if (!text.starts_with("${") || text.size() <= ArgumentStart) return std::nullopt;
    const auto letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[2])));
    if (letter != ColorTag && letter != FontTag) return std::nullopt;
    const std::size_t end = text.find('}', ArgumentStart + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return TextTag{letter, str2int(text.substr(ArgumentStart, end - ArgumentStart)), end + 1};
}

struct TextStyle {
    const Font* font;
    Palette16 palette;

    // `start` is the style that the string began with, not the one before the last tag. An unknown
    // font number leaves the font as it is.
    void apply(const TextTag& tag, const TextStyle& start) {
        if (tag.letter == ColorTag) {
            palette.col[Ink] = tag.argument == BackToStart ? start.palette.col[Ink] : tag.argument;
        } else if (tag.argument == BackToStart) {
            font = start.font;
        } else if (has_index(fonts, tag.argument)) {
            font = &fonts[tag.argument];
        }
    }
};

void draw_layer(Frame& dest, std::string_view text, XYPair pen, const TextStyle& start, int layer, bool with_tags) {
    const int right_edge = clip_to(dest).clipr;
    const bool trans = start.palette.col[Paper] == 0;
    TextStyle style = start;
    while (!text.empty()) {
        if (const std::optional<TextTag> tag = with_tags ? tag_at_start(text) : std::nullopt) {
            style.apply(*tag, start);
            text.remove_prefix(tag->length);
            continue;
        }
        const auto code = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        // A missing layer draws nothing, but the pen still moves, so that the other layer's pass
        // lines up.
        if (const FontLayer* glyphs = style.font->sprite[layer].get()) {
            const FontChar& place = glyphs->chdata[code];
            drawzyr(glyph_of(*glyphs, code), dest, &style.palette, pen.x + place.offx, pen.y + place.offy, trans);
        }
        // Tested after drawing, because an outline box begins one pixel left of the pen and may
        // still reach into the clip.
        if (pen.x > right_edge) return;
        pen.x += style.font->w[code];
    }
}

Palette16 current_text_palette() {
    Palette16 palette;
    palette.col[Paper] = textbg;
    palette.col[Ink] = textfg;
    return palette;
}

}  // namespace

void setfont(std::span<const int> words) {
    font_loadold1bit(fonts[FontId::Plain], words);
    Font& edged = fonts[FontId::Edged];
    font_create_edged(edged, &fonts[FontId::Plain]);
    // Makes up for the outline's offset of -1, so that the box, not the glyph, starts at the
    // requested position. The two extra rows make the height 10.
    edged.offset = {1, 1};
    edged.h += 2;
}

void font_loadold1bit(Font& font, std::span<const int> words) {
    auto layer = std::make_shared<FontLayer>();
    layer->spr = frame_new(GlyphSize, GlyphSize * GlyphCount);
    for (int code = 0; code < GlyphCount; ++code) {
        // Each glyph takes 64 pixels of a strip 8 wide, so character 2 starts at offset 128.
        layer->chdata[code] = {.offset = code * GlyphSize * GlyphSize, .w = GlyphSize, .h = GlyphSize};
        unpack_glyph(words, code, glyph_of(*layer, code));
    }
    // Replaces the whole font, which also drops any outline layer and offset it had.
    font = {.h = GlyphSize, .cols = Ink};
    font.sprite[GlyphLayer] = std::move(layer);
    font.w.fill(GlyphSize);
}

// Either failure leaves `font` as it was.
void font_create_edged(Font& font, const Font* base_font) {
    if (base_font == nullptr) {
        debug("createedgefont wasn't passed a font!");
        return;
    }
    if (!base_font->sprite[GlyphLayer]) {
        debug("createedgefont was passed a blank font!");
        return;
    }
    // The copy shares the glyph layer with the base font. Only the outline gets pixels of its own,
    // in the next free value: 2 for a base with 1.
    font = *base_font;
    font.cols += 1;
    font.sprite[OutlineLayer] = outline_layer(*font.sprite[GlyphLayer], font.cols);
}

void font_unload(Font& font) {
    // Widths and height remain, so text in this font still moves the pen but shows nothing.
    font.sprite = {};
}

void textcolor(int foreground, int background) {
    textfg = foreground;
    textbg = background;
}

void printstr(Frame& dest, std::string_view text, int x, int y, const Font& font, const Palette16& palette,
              bool with_tags) {
    // All outlines come first, so that none covers the glyph before it.
    for (const int layer : {OutlineLayer, GlyphLayer}) {
        // Each pass starts again from the same style, so the tags take effect at the same
        // characters in both layers.
        draw_layer(dest, text, XYPair{x, y} + font.offset, {&font, palette}, layer, with_tags);
    }
}

void printstr(std::string_view text, int x, int y, int page, bool with_tags) {
    printstr(clip_to_page(page), text, x, y, fonts[FontId::Plain], current_text_palette(), with_tags);
}

void edgeprint(std::string_view text, int x, int y, int color, int page, bool with_tags) {
    textcolor(color, 0);
    Palette16 fontpal = current_text_palette();
    fontpal.col[OutlineInk] = uilook[UiColor::Outline];
    printstr(clip_to_page(page), text, x, y, fonts[FontId::Edged], fontpal, with_tags);
}

}  // namespace zyr
