// Runs the real program as a user would: in a process of its own, with arguments and recorded keys.
//
//     KeyRecording().idle(3).hold(Key::Right, 5).quit().write("keys");
//     EXPECT_EQ(Program({game, "-autotest", "-replayinput", "keys"}).exit_code(), 0);
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/input/scancodes.h"
#include "support/testscreen.h"

namespace zyr {

// The player that was built beside this test program.
std::string built_player();

struct ProgramSetting {
    std::string executable = built_player();
    std::map<std::string, std::string> environment;  // On top of the test's own.
    bool as_ordinary_user = false;                   // Gives up root, if the test has it.
    std::string output_file = "program-output.txt";
};

class Program {
public:
    static constexpr int TimedOut = -1;
    static constexpr int FirstSignalCode = 128;  // Plus the signal that killed it.

    explicit Program(const std::vector<std::string>& arguments, const ProgramSetting& setting = {});
    Program(const Program&) = delete;
    ~Program();  // Kills it, if it is still running.

    int id() const { return id_; }
    bool running();

    // Waits for it to end.
    int exit_code(int timeout_seconds = 240);

    // All that it has printed.
    std::string output() const;

private:
    int id_ = 0;
    std::optional<int> exit_code_;
    std::string output_file_;
};

// A file for "-replayinput". Each reading of the keys is one tick, also those with which screens discard old keys.
class KeyRecording {
public:
    KeyRecording& idle(int ticks = 1);
    KeyRecording& hold(const std::vector<Key>& keys, int ticks);
    KeyRecording& hold(Key key, int ticks) { return hold(std::vector{key}, ticks); }

    // With two idle ticks before each.
    KeyRecording& press(Key key, int times = 1);

    // The chord that ends the program from any screen.
    KeyRecording& quit();

    void write(const std::string& file, double seed = 1) const;

    bool presses_any_key() const;
    friend bool operator==(const KeyRecording&, const KeyRecording&) = default;

private:
    std::vector<KeyStates> ticks_;
};

struct ProgramRun {
    int exit_code = 0;
    std::string output;
};

// Both wait for the program to end. The second puts "-autotest" and the recording before the arguments.
ProgramRun run_program(const std::vector<std::string>& arguments, const ProgramSetting& setting = {});
ProgramRun autotest(const KeyRecording& keys, std::vector<std::string> arguments, const ProgramSetting& setting = {});

// The pictures that a run has left in the current folder, oldest first.
std::vector<Picture> checkpoints();

// The most memory that a running process has had resident so far; 0 once it has ended.
long peak_kilobytes(int process);

// What runs have left behind in the folder for temporary files.
std::vector<std::string> temporary_leftovers();

}  // namespace zyr
