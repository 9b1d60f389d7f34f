// A recording holds, little-endian: the magic, a 32-bit version and the random seed as a double. Then, for each tick in
// which a key changed: the 32-bit tick number, a count byte, and that many pairs of a key code byte and a state byte.

#include "graphics/input/replay.h"

#include <optional>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/random.h"
#include "graphics/clock.h"

namespace zyr {
namespace {

constexpr std::string_view Magic = "ZYRKANTEkeys";
constexpr int Version = 2;
constexpr std::size_t BytesPerChange = 2;

struct Recorder {
    File file;
    int tick = -1;
    KeyStates last_keybd{};
};

struct Replayer {
    File file;
    int tick = -1;
    std::optional<int> replaytick;  // The tick of the next record, once it has been read.
    // Apart from the keyboard's own table, in which clearkey would release a key that the recording still holds.
    KeyStates keys{};
};

Recorder recorder;
Replayer replayer;

// The next bytes of the replay. A file that ends before them stops it.
std::optional<std::string> read_replay_bytes(std::size_t count) {
    std::string bytes = replayer.file.read_string(static_cast<std::int64_t>(count));
    if (bytes.size() == count) return bytes;
    stop_replaying_input(fmt::format("The input playback file \"{}\" is cut short.", replayer.file.name()));
    return std::nullopt;
}

template <typename Number>
std::optional<Number> read_replay_number() {
    const auto bytes = read_replay_bytes(sizeof(Number));
    if (!bytes) return std::nullopt;
    return load_le<Number>(bytes->data());
}

// Returns the seed, or stops the replay.
std::optional<double> read_replay_header(const std::string& filename) {
    if (replayer.file.read_string(Magic.size()) != Magic) {
        stop_replaying_input(fmt::format("No {} header in \"{}\"", Magic, filename));
        return std::nullopt;
    }
    const auto version = read_replay_number<std::int32_t>();
    if (!version) return std::nullopt;
    if (*version != Version) {
        stop_replaying_input(
            fmt::format("Unknown zyrkey version code {} in \"{}\". Only know how to understand version {}", *version,
                        filename, Version));
        return std::nullopt;
    }
    return read_replay_number<double>();
}

// Applies the rest of the record for `record_tick`, or stops the replay.
void apply_key_changes(int record_tick) {
    const auto count = read_replay_number<std::uint8_t>();
    if (!count) return;
    if (*count > KeyCount) {
        stop_replaying_input(
            fmt::format("input replay tick {} has invalid number of keypresses {}", record_tick, *count));
        return;
    }
    const std::string changes = read_replay_bytes(*count * BytesPerChange).value_or("");
    for (std::size_t offset = 0; offset < changes.size(); offset += BytesPerChange) {
        const int code = load_le<std::uint8_t>(changes, offset);
        if (code < KeyCount) replayer.keys[code] = load_le<std::uint8_t>(changes, offset + 1);
    }
}

void apply_due_records() {
    while (replaying_input()) {
        if (replayer.file.at_end() && !replayer.replaytick) {
            stop_replaying_input("The end of the input playback file was reached.");
            return;
        }
        if (!replayer.replaytick) replayer.replaytick = read_replay_number<std::int32_t>();
        if (!replayer.replaytick || *replayer.replaytick > replayer.tick) return;

        const int record_tick = *std::exchange(replayer.replaytick, std::nullopt);
        const bool late = record_tick < replayer.tick;
        if (late) debug("input replay late for tick {} ({})", record_tick, record_tick - replayer.tick);
        apply_key_changes(record_tick);
        if (!late) return;
    }
}

// Each write reaches the file at once, so a recording is whole however the program ends.
void write_to_recording(std::string_view bytes) {
    if (recorder.file.write(bytes)) return;
    debug("Input recording stopped: cannot write to \"{}\"", recorder.file.name());
    stop_recording_input();
}

}  // namespace

void start_recording_input(const std::string& filename) {
    if (replaying_input()) {
        debug("Can't record input because already replaying input!");
        return;
    }
    // The user named the file, so what stands under that very name is replaced, and a link is never followed.
    const OwnName recording(filename);
    if (is_taken(recording)) {
        debug("Replacing the input recording that already existed at \"{}\"", filename);
        remove_own_file(recording);
    }
    recorder.file = open_own_file(recording, OpenMode::Write);
    if (!recorder.file) {
        debug("Can't record input to \"{}\": {}", filename, get_sys_err_string());
        return;
    }

    const double seed = timer();
    seed_random(seed);
    recorder.last_keybd = {};
    debuginfo("Recording keyboard input to: \"{}\"", filename);

    std::string header(Magic);
    append_le<std::int32_t>(header, Version);
    append_le<double>(header, seed);
    write_to_recording(header);
}

void start_replaying_input(const std::string& filename) {
    if (recording_input()) {
        debug("Can't replay input because already recording input!");
        return;
    }
    replayer.file = open_file(filename);
    const auto seed = read_replay_header(filename);
    if (!seed) return;

    seed_random(*seed);
    debuginfo("Replaying keyboard input from: \"{}\"", filename);
    replayer.replaytick.reset();
    replayer.keys = {};
}

void stop_replaying_input(std::string_view message) {
    if (!message.empty()) debug(message);
    if (!replaying_input()) return;
    replayer.file.close();
    debug("STOP replaying input");
}

void stop_recording_input() {
    recorder.file.close();
}

bool recording_input() {
    return static_cast<bool>(recorder.file);
}

bool replaying_input() {
    return static_cast<bool>(replayer.file);
}

void record_input_tick(const KeyStates& keys) {
    ++recorder.tick;
    std::string changes;
    for (int code = 0; code < KeyCount; ++code) {
        if (keys[code] == recorder.last_keybd[code]) continue;
        append_le<std::uint8_t>(changes, code);
        append_le<std::uint8_t>(changes, keys[code]);
    }
    if (changes.empty()) return;
    recorder.last_keybd = keys;

    std::string record;
    append_le<std::int32_t>(record, recorder.tick);
    append_le<std::uint8_t>(record, changes.size() / BytesPerChange);
    write_to_recording(record + changes);
}

void replay_input_tick(KeyStates& keys) {
    ++replayer.tick;
    apply_due_records();
    keys = replayer.keys;
}

void mersenne_twister(double seed) {
    if (!recording_input() && !replaying_input()) seed_random(seed);
}

}  // namespace zyr
