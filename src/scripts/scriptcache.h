// The compiled scripts in memory. The cache has a budget, and may evict even a script that is running.
#pragma once

#include <cstddef>
#include <vector>

#include "scripts/nativetrees.h"

namespace zyr {

constexpr int ScriptMemoryBudget = 65536;  // In code words.
constexpr int MaxLoadedScripts = 360;
constexpr int UndeclaredArgs = 999;  // Old files do not say how many arguments a script takes.

struct ScriptData {
    int id = 0;
    int refcount = 0;  // Instances that are attached to it.
    int totaluse = 0;
    int lastuse = 0;  // By the use clock.
    std::vector<int> code;
    int vars = 0;  // Locals, the arguments included.
    int args = 0;
    int strtable = 0;                       // The word at which the string table begins.
    std::size_t checksum = 0;               // Of the code.
    std::vector<NativeNeeds> native_needs;  // Found by the evaluator when it first runs the script.

    int size() const { return static_cast<int>(code.size()); }
};

namespace state {

inline int numloadedscr = 0;
inline int totalscrmem = 0;  // In code words.
inline int scriptctr = 0;    // The use clock.

}  // namespace state

// From the cache, or else from its file. A failure is reported, and gives null.
ScriptData* loadscript(int id);

// Evicts the least valuable scripts until `mem` words at most are in use; 0 empties the cache.
void freescripts(int mem);

// Instances that use it are detached, and load it again when they next run.
void delete_scriptdata(ScriptData& script);

// Unlumps the game's compiled scripts, if it has any, into the temporary folder.
void unlump_scripts();

// Unlumps them again and drops those that are not in use. Running scripts keep their old code, and the user is told.
void reload_scripts();

}  // namespace zyr
