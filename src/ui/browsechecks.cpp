/*
 * Judges single files for the browser, mostly by comparing their first bytes with the header that
 * their format requires. Tree documents are also loaded, to find out what kind they are from the
 * name of their root.
 */
#include "ui/browsechecks.h"

#include <fmt/core.h>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "foundation/reloadfile.h"
#include "foundation/util.h"

namespace zyr {
namespace {

constexpr std::string_view MasHead = "\xFD\x0D\x9E\x01\x01\x01\x06";
constexpr std::string_view AltMasHead = "\xFD\xD9\x9E\x01\x01\x07\x06";

bool file_begins_with(const std::string& file, std::string_view header) {
    return open_file(file).read_string(std::ssize(header)) == header;
}

std::string describe_document(std::string_view root_name, const std::string& filename) {
    if (root_name == "rsav") return "ZYRKANTE Save-game";
    if (root_name == "editor") return "ZYRKANTE editor definition file";
    if (!root_name.empty()) return fmt::format("RELOAD document ({})", root_name);
    // The file name only matters when the root node has no name.
    const bool holds_slices = filename.ends_with(".slice") || trimpath(filename).starts_with("slicetree_");
    return holds_slices ? "Saved slice collection" : "RELOAD document";
}

}  // namespace

std::string lower_case_extension(std::string_view filename) {
    return to_lower(justextension(filename));
}

bool validmusicfile(const std::string& file, MusicFormats typemask) {
    const MusicFormats type = getmusictype(file);
    // The mask is tested first, so a format that the caller does not want is refused whatever the
    // file holds.
    if (!has_format(typemask, type)) return false;
    switch (type) {
        case MusicFormats::Bam: return file_begins_with(file, "CBMF");
        case MusicFormats::Midi: return file_begins_with(file, "MThd");
        case MusicFormats::Xm: return file_begins_with(file, "Extended Module: ");
        // The other formats are accepted on their type alone.
        default: return true;
    }
}

MasFormat mas_format(const std::string& file) {
    // Both headers are seven bytes long, so one read serves for both comparisons.
    const std::string header = open_file(file).read_string(std::ssize(MasHead));
    if (header == MasHead) return MasFormat::Standard;
    return header == AltMasHead ? MasFormat::Alternate : MasFormat::Invalid;
}

bool browse_sanity_check_reload(const std::string& filename, std::string& info) {
    // The first bytes are checked before the costlier loading, which also lets `info` tell a
    // foreign file from a damaged document.
    if (!file_begins_with(filename, "RELD")) {
        info = "Has no RELOAD file header.";
        return false;
    }
    const reload::DocPtr doc = reload::loaddocument(filename, reload::LoadOptions::OptNone);
    if (!doc) {
        info = "Reload document not loadable.";
        return false;
    }
    const reload::Node* root = reload::documentroot(*doc);
    if (root == nullptr) {
        info = "Reload document has broken root node";
        return false;
    }
    // The root belongs to `doc`, so the description is made while the document is still held.
    info = describe_document(reload::nodename(root), filename);
    return true;
}

}  // namespace zyr
