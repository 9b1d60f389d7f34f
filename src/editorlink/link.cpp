/*
 * Holds the player's end of a line-based exchange over master_channel. The handshake reads three
 * lines in a fixed order, versions, game path and working folder, and a line that is missing or
 * begins wrongly is fatal. After that, receive_file_updates drains the waiting lines through
 * act_on, which either handles a message at once or puts a lump name in modified_lumps for the
 * reloading code to take out. A closed channel, whether it was lost or the editor asked to quit,
 * ends in the offer to save and the end of the program.
 */
#include "editorlink/link.h"

#include <algorithm>

#include "editorlink/filelayer.h"
#include "foundation/buildinfo.h"
#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/globals.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "graphics/audio/music_sdl.h"
#include "graphics/palette.h"
#include "saves/picksave.h"
#include "saves/savegame.h"
#include "state/sounds.h"
#include "ui/popups.h"
#include "ui/prompts.h"

namespace zyr {

Channel master_channel;
std::string dravik_version;
std::vector<std::string> modified_lumps;

namespace {

constexpr std::string_view ProtocolVersion = "4";
constexpr std::string_view NoCommunication = "Could not communicate with Dravik";

std::string both_versions() {
    return fmt::format("\nGame is version {}\nDravik is version {}", build::short_version(), dravik_version);
}

// The rest of the line, if it begins with the command.
std::optional<std::string_view> argument_of(std::string_view command, std::string_view line) {
    // With "M ", the line "M a.t07" gives "a.t07". "CM 5" gives nothing, since the command has to
    // stand at the very start.
    return line.starts_with(command) ? std::optional(line.substr(command.size())) : std::nullopt;
}

std::string read_handshake_line() {
    constexpr int PatienceMs = 2000;  // The editor can write only once it has accepted our connection.
    const auto line = channel_input_line(master_channel, PatienceMs);
    if (!line) {
        debuginfo("handshake_with_master: no message on channel");
        // The code below dereferences `line`, so it relies on this call not returning.
        fatalerror(NoCommunication);
    }
    debuginfo("Received message from Dravik: {}", *line);
    return *line;
}

void read_versions() {
    enum Field { Greeting, Protocol, Revision, Version };
    const std::vector<std::string> fields = split(read_handshake_line(), ',');
    if (fields[Greeting] != "V ZYRKANTE") fatalerror(NoCommunication);
    // "V ZYRKANTE,4,1203,beta" gives "beta r1203". With fewer than four fields the version is
    // "<unknown>". It is set before the protocol is checked, because the error for a wrong
    // protocol prints it.
    dravik_version = fields.size() > Version ? fields[Version] + " r" + fields[Revision] : "<unknown>";
    // The size is tested first, so a greeting without a protocol field counts as a mismatch and is
    // not read past its end.
    if (fields.size() <= Protocol || fields[Protocol] != ProtocolVersion) report_wrong_spawned_version();
}

// Made absolute, because the player is about to change its current folder.
std::string read_path(std::string_view command) {
    const std::string line = read_handshake_line();
    const auto path = argument_of(command, line);
    if (!path) fatalerror("Unexpected command from Dravik");
    return path->empty() ? "" : absolute_path(*path);
}

bool is_lump_name(std::string_view name) {
    // The name is later joined to workingdir, so it has to be a plain file name. An "M " line with
    // any other name falls through to the log message at the end of act_on.
    return !name.empty() && name.find_first_of(PathSeparators) == std::string_view::npos;
}

void act_on(const std::string& line) {
    if (const auto lump = argument_of("M ", line); lump && is_lump_name(*lump)) {
        if (std::ranges::find(modified_lumps, *lump) == modified_lumps.end()) modified_lumps.emplace_back(*lump);
    } else if (const auto song = argument_of("CM ", line)) {
        // The song stays the present one, so that the "M " for its new file starts it again.
        if (str2int(*song) == state::presentsong) music_stop();
        // The same line goes back whether or not the song was playing, and only after the music
        // has been stopped, so the reply never comes before the stop.
        channel_write_line(master_channel, line);
    } else if (const auto palette = argument_of("PAL ", line)) {
        palette16_update_cache(game + ".pal", str2int(*palette));
    } else if (line.starts_with('Q')) {
        // Closing the channel here makes the last test in receive_file_updates succeed, so a quit
        // takes the same way out as a lost link.
        music_stop();
        channel_write_line(master_channel, "Q ");
        channel_close(master_channel);
    } else if (!line.starts_with("P ")) {
        debug("Did not understand message from Dravik: {}", line);
    }
}

[[noreturn]] void end_after_lost_link() {
    if (yesno("Lost connection to Dravik; the game has to be closed. Do you want to save the game first? "
              "(WARNING: resulting save might be corrupt)")) {
        pick_slot_and_save();
    }
    exitprogram(true, 0);
}

}  // namespace

void handshake_with_master() {
    read_versions();
    sourcerpg = read_path("G ");
    workingdir = read_path("W ");
    if (!isdir(workingdir)) fatalerror("Communication error with Dravik:\n" + workingdir + "\ndoes not exist");
    // This comes last because the filter judges files by the working folder, which is known only
    // now. No channel is given, so writes are not reported to the editor.
    set_open_hook(inworkingdir, false, nullptr);
}

void check_game_dravik_versions_match() {
    // The revision is part of the text, so two builds one revision apart draw the warning even
    // though they speak the same protocol.
    if (dravik_version == build::short_version()) return;
    pop_warning(
        "Warning: This version of Game is not exactly identical to the version of Dravik that spawned it. "
        "No differences in file format were detected, but this is a bad idea. "
        "There's no chance of corrupting your game, but something might go haywire." +
        both_versions());
}

void report_wrong_spawned_version() {
    fatalerror(
        "This version of Game differs from the version of Dravik which spawned it and cannot be used for the "
        "\"Test Game\" option. Download and place matching versions in the same directory before trying again." +
        both_versions());
}

void receive_file_updates() {
    // The slot chooser that a lost link opens polls the channel too, and is kept out until the reading ends, however
    // it ends.
    static bool entered = false;
    if (entered) return;
    entered = true;
    struct Leave {
        ~Leave() { entered = false; }
    } const leave;
    while (const auto line = channel_input_line(master_channel)) {
        debuginfo("msg from Dravik: {}", rtrim(*line));
        act_on(*line);
    }
    // Tested after the loop, so that messages which arrived before the link went are still acted
    // on.
    if (!master_channel) end_after_lost_link();
}

}  // namespace zyr
