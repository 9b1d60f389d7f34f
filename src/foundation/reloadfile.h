// RELOAD documents as files. reloadformat.h has the layout of the bytes.
#pragma once

#include <string>

#include "foundation/file.h"
#include "foundation/reload.h"

namespace zyr::reload {

enum class LoadOptions {
    OptNone,     // Keeps the file open and reads each node's children when they are first used.
    OptNoDelay,  // Reads everything at once.
};

// Null, with the reason in the log, when the file is missing or damaged.
DocPtr loaddocument(const std::string& filename, LoadOptions options = LoadOptions::OptNone);

// Reads the node's children if they are still in the file. After a failure the node has those that could be read.
bool loadnode(Node* node);

// Drops the provisional nodes and writes the document. The old file is replaced in one step and only by a complete new
// one, so it may be the very file that the document is being loaded from.
bool serializebin(const std::string& filename, Doc& doc);
// The same for a file of the player's own, under its exact name.
bool serializebin(const OwnName& filename, Doc& doc);

}  // namespace zyr::reload
