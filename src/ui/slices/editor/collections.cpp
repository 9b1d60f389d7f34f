/*
 * Loads, saves and switches the numbered slice collections, which are files in the working folder.
 * Reading tells a missing file, which gives an empty tree, from an unreadable one, which gives
 * null. Since saving an empty tree deletes its file, the shared edit state remembers when the
 * current file could not be read, and also which older file may go once its collection is saved
 * under the new name.
 */
#include "ui/slices/editor/collections.h"

#include <fmt/core.h>

#include <utility>

#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "ui/errorscreen.h"
#include "ui/slices/editor/sliceedit.h"
#include "ui/slices/slicefiles.h"

namespace zyr {
namespace {

constexpr std::string_view SpecialSlicesNotice =
    "The slice collection you are trying to load includes special slices (either due to their type or lookup code), "
    "probably because it has been exported from a game. You aren't allowed to import this collection, but it will be "
    "now be opened in the slice collection editor so that you may view, edit, and reexport it. Exit that editor to go "
    "back to your previous slice collection. Try removing the special slices and exporting the collection; you'll "
    "then be able to import normally.";

OwnedSlice new_collection_root() {
    OwnedSlice root = new_detached_slice(SliceType::Container);
    root->attach = AttachType::Screen;
    root->fill = true;
    return root;
}

// Null when the file is there but cannot be read. It must not pass for an empty one, which saving would delete.
OwnedSlice read_collection(const std::string& filename) {
    OwnedSlice root = new_collection_root();
    if (!isfile(filename) || sliceloadfromfile(root.get(), filename)) return root;
    visible_debug("Couldn't read the slice collection " + trimpath(filename));
    return nullptr;
}

}  // namespace

std::string slice_collection_filename(int group, int number) {
    // Group 0, number 3 gives `slicetree_0_3.reld`.
    return join_path(workingdir, fmt::format("slicetree_{}_{}.reld", group, number));
}

std::string slice_editor_filename(const SliceEditState& ses) {
    return slice_collection_filename(ses.collection_group_number, ses.collection_number);
}

bool slice_editor_forbidden_search(Slice* slice) {
    // A walk stays within the subtree of its start, so this outer loop is what takes in the later
    // siblings.
    for (; slice; slice = slice->nextsibling) {
        for (SliceWalk walk{slice}; walk; walk.next()) {
            if (is_special_slice(*walk)) return true;
        }
    }
    return false;
}

OwnedSlice open_first_collection(SliceEditState& ses) {
    const std::string filename = slice_editor_filename(ses);
    const std::string older_filename = join_path(workingdir, "slicetree_0.reld");
    // The older file counts only while the newer name has no file, so it can't replace work saved
    // since.
    const bool takes_over_older = !isfile(filename) && isfile(older_filename);
    OwnedSlice collection = read_collection(takes_over_older ? older_filename : filename);
    if (!collection) {
        // Without this flag, the first save of the empty tree returned here would delete the
        // unreadable file.
        ses.unread_file = true;
        return new_collection_root();
    }
    if (takes_over_older) ses.superseded_file = older_filename;
    return collection;
}

bool slice_editor_load(Slice*& edslice, const std::string& filename) {
    OwnedSlice loaded = read_collection(filename);
    if (!loaded) return false;
    if (slice_editor_forbidden_search(loaded.get())) {
        notification(SpecialSlicesNotice);
        // The nested editor works on `loaded`, which is still owned here and freed on return.
        // `edslice` stays as it was.
        slice_editor(loaded.get());
        return false;
    }
    // The old tree goes only after every check has passed. The caller's raw pointer then owns the
    // new one, and pointers into the old tree are dead.
    deleteslice(edslice);
    edslice = loaded.release();
    return true;
}

bool slice_editor_save(Slice& edslice, const std::string& filename) {
    // Only children count: a childless root loses its file even if its own properties were edited.
    if (edslice.firstchild) return export_slices(edslice, filename);
    safekill(filename);
    return true;
}

bool save_current_collection(SliceEditState& ses, Slice& edslice) {
    // Saving an empty collection would delete the file, which may yet be mended.
    if (ses.unread_file && !edslice.firstchild) return true;
    if (!slice_editor_save(edslice, slice_editor_filename(ses))) return false;
    ses.unread_file = false;
    // This comes after the successful save, so one copy always remains. The exchange empties the
    // field, and later saves delete nothing more.
    if (!ses.superseded_file.empty()) safekill(std::exchange(ses.superseded_file, {}));
    return true;
}

void switch_collection(SliceEditState& ses, Slice*& edslice, int number) {
    // Saving must come first, because a successful load deletes the tree.
    if (save_current_collection(ses, *edslice) &&
        slice_editor_load(edslice, slice_collection_filename(ses.collection_group_number, number))) {
        ses.collection_number = number;
        ses.unread_file = false;
    }
}

bool export_slices(Slice& edslice, const std::string& filename) {
    const bool saved = slicesavetofile(&edslice, filename);
    if (!saved) visible_debug("Couldn't write " + trimpath(filename));
    return saved;
}

}  // namespace zyr
