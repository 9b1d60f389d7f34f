// The full-screen file browser.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

// What is being chosen, which decides the files that are listed, their checks and their previews.
enum class BrowseKind {
    Any,            // By mask.
    BamMusic,       // By mask.
    SpriteBitmap,   // By mask: 16 colours, at most the size of the screen.
    ScreenBitmap,   // By mask: 8 or 24 bits, exactly the size of the screen.
    MasterPalette,  // MAS files and bitmaps that hold a palette.
    Music,
    SoundEffect,
    Game,  // By mask, and unlumped game folders.
    ReloadDocument,
    Script,
};

// Returns the chosen file's path, or "" on Esc.
//
// The browser starts in `folder` and leaves there the folder that it ended in. With an empty `folder` it starts where
// the last such browse ended. `tmp` is a scratch folder with a trailing separator. `needf` counts down the frames until
// the screen fades in: 1 also starts black, 0 is no fade.
std::string browse(BrowseKind special, std::string& folder, std::string_view fmask, std::string_view tmp, int& needf,
                   std::string_view helpkey);

// The same from the remembered folder.
std::string browse(BrowseKind special, std::string_view fmask, std::string_view tmp, int needf,
                   std::string_view helpkey);

// The next browse without a folder of its own starts in the current folder, as the first one of the program does.
void forget_browsed_folder();

}  // namespace zyr
