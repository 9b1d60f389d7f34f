// A fixture in which a test plays the editor to a game that runs inside it.
#pragma once

#include <gmock/gmock.h>

#include <optional>

#include "editorlink/filelayer.h"
#include "editorlink/link.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "harness/fakeeditor.h"
#include "harness/testgame.h"
#include "state/lumpreloading.h"

namespace zyr {

class LinkedGame : public testing::Test {
protected:
    void SetUp() override {
        state::lump_reloading = {};
        ASSERT_TRUE(channel_open_client(master_channel, editor.socket_path()));
        editor.accept();
        running_as_slave = true;
    }

    void TearDown() override {
        running.reset();
        channel_close(master_channel);
        running_as_slave = false;
        clear_open_hook();
    }

    RunningGame& start() {
        folder = draft.write_folder();
        editor.greet(folder);
        return running.emplace(folder);
    }

    // Brings these lumps up to date with `draft` and reports them, as the editor does when it saves.
    void save(const std::vector<std::string>& lumps) {
        clear_open_hook();
        const std::string edited = draft.write_folder("edited.rpgdir");
        for (const std::string& lump : lumps) {
            ASSERT_TRUE(copyfile(join_path(edited, lump), join_path(folder, lump))) << lump;
            editor.send("M " + lump);
        }
        set_open_hook(inworkingdir, false, nullptr);
    }

    FakeEditor editor;
    TestGame draft;
    std::string folder;
    std::optional<RunningGame> running;
};

}  // namespace zyr
