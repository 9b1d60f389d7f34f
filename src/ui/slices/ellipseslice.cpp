#include "ui/slices/ellipseslice.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/debuglog.h"
#include "graphics/pages.h"
#include "graphics/primitives.h"
#include "ui/slices/reports.h"
#include "ui/slices/slicetypes.h"

namespace zyr {
namespace {

// Scripts and files can ask for any size, and for any number of ellipses. Far more than fills many screens.
constexpr std::int64_t MostEllipsePixels = 8192 * 8192;

// Empty, after reporting, when there cannot be a picture of that size.
FrameRef render_ellipse(XYPair size, int bordercol, int fillcol) {
    const std::int64_t pixels = std::int64_t{size.x} * size.y;
    if (size.x < 0 || size.y < 0 || pixels > MostEllipsePixels - ellipse_pixels) {
        report_refusal(fmt::format("an ellipse of {}x{} would take the pictures of ellipses beyond {} pixels", size.x,
                                   size.y, MostEllipsePixels));
        return {};
    }
    FrameRef picture = frame_new(size.x, size.y);
    if (!picture) {
        report_broken_state(fmt::format("no picture of {}x{} for an ellipse slice", size.x, size.y));
        return {};
    }
    const double radius_x = size.x / 2.0 - 0.5;
    const double radius_y = size.y / 2.0 - 0.5;
    ellipse(*picture, radius_x, radius_y, radius_x, bordercol, fillcol != 0 ? fillcol : NoFill, radius_y);
    return picture;
}

// A picture that was refused is not asked for again until the ellipse changes. No drawn size is 0 by 0.
bool is_stale(const EllipseSliceData& data, XYPair size) {
    return size != data.last_draw_size || data.bordercol != data.last_draw_bordercol ||
           data.fillcol != data.last_draw_fillcol;
}

}  // namespace

Slice* newellipseslice(Slice* parent, EllipseSliceData data) {
    return newslice(parent, SliceType::Ellipse, std::move(data));
}

void changeellipseslice(Slice* slice, const EllipseChange& change) {
    auto* data = data_to_change<EllipseSliceData>(slice, "ChangeEllipseSlice null ptr", "an ellipse");
    if (!data) return;
    if (change.bordercol >= 0) data->bordercol = *change.bordercol;
    if (change.fillcol >= 0) data->fillcol = *change.fillcol;
}

void drawellipseslice(Slice& slice, int page) {
    if (slice.width == 0 || slice.height == 0) return;
    auto& data = std::get<EllipseSliceData>(slice.slicedata);
    const XYPair size{std::max(slice.width, -slice.width), std::max(slice.height, -slice.height)};
    if (is_stale(data, size)) {
        data.frame = {};  // Its pixels are free for the new one.
        data.frame = EllipsePicture(render_ellipse(size, data.bordercol, data.fillcol));
        data.last_draw_size = size;
        data.last_draw_bordercol = data.bordercol;
        data.last_draw_fillcol = data.fillcol;
    }
    if (!data.frame) return;
    // A negative size extends the ellipse to the left or upwards.
    frame_draw(data.frame.get(), nullptr, slice.screenx + std::min(slice.width, 0),
               slice.screeny + std::min(slice.height, 0), 1, true, page);
}

void cloneellipseslice(const Slice& slice, Slice& copy) {
    const auto& data = std::get<EllipseSliceData>(slice.slicedata);
    copy.slicedata = EllipseSliceData{.bordercol = data.bordercol, .fillcol = data.fillcol};
}

void saveellipseslice(const Slice& slice, reload::Node* node) {
    const auto& data = std::get<EllipseSliceData>(slice.slicedata);
    saveprop(node, "bordercol", data.bordercol);
    saveprop(node, "fillcol", data.fillcol);
}

void loadellipseslice(Slice& slice, reload::Node* node) {
    slice.slicedata = EllipseSliceData{.bordercol = loadprop(node, "bordercol"), .fillcol = loadprop(node, "fillcol")};
}

}  // namespace zyr
