/*
 * Starts a program in a child process with its output in a file, and reports its exit code, what
 * it printed and the pictures it left. Launch prepares arguments, environment and output before
 * the fork; Program then polls the child, and kills it if it is destroyed first. KeyRecording
 * collects the state of the keys tick by tick and writes it as a file of changes, which autotest()
 * hands to the program for replay.
 */
#include "harness/program.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/util.h"
#include "graphics/bmp.h"
#include "support/testfiles.h"

namespace zyr {
namespace {

void give_up_root() {
    constexpr int Nobody = 65534;
    // The group goes first, since setgid() is no longer allowed once the user has been given up.
    if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(EXIT_FAILURE);
}

// The PATH that the program gets, in which its name is looked up.
std::string search_path(const ProgramSetting& setting) {
    const auto changed = setting.environment.find("PATH");
    return changed != setting.environment.end() ? changed->second : environment_variable("PATH");
}

// The file that the shell would start by that name: the name itself where it holds a slash, else the first executable
// file of that name in one of the `folders` (an empty entry is the current folder). Empty where there is none, so
// that execve() fails rather than start a file of that name in the current folder.
std::string find_executable(const std::string& name, const std::string& folders) {
    if (name.find('/') != std::string::npos) return name;
    for (const std::string& folder : split(folders, ':')) {
        const std::string path = join_path(folder.empty() ? "." : folder, name);
        struct stat file {};
        if (stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && access(path.c_str(), X_OK) == 0) return path;
    }
    return "";
}

// Everything that the child needs, made before the fork (see environment_with()), so that the child does only what is
// safe there until it becomes the program.
class Launch {
public:
    Launch(std::vector<std::string> arguments, const ProgramSetting& setting)
        : path_(find_executable(setting.executable, search_path(setting))),
          words_(std::move(arguments)),
          variables_(setting.environment.empty() ? std::vector<std::string>{} : environment_with(setting.environment)),
          output_(open(setting.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)),
          as_ordinary_user_(setting.as_ordinary_user) {
        // argv_ and envp_ point into these strings, so the words must be complete before the
        // pointers are taken.
        words_.insert(words_.begin(), setting.executable);
        argv_ = pointers_to(words_);
        envp_ = pointers_to(variables_);
    }
    // A copy would point into the strings of the first and close the same descriptor twice.
    Launch(const Launch&) = delete;
    ~Launch() {
        if (output_ >= 0) close(output_);
    }

    [[noreturn]] void become() const {
        dup2(output_, STDOUT_FILENO);
        dup2(output_, STDERR_FILENO);
        if (as_ordinary_user_) give_up_root();
        // Comes after the change of user, which would clear it. The setting outlasts an ordinary
        // execve(), so the program dies with the test that started it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execve(path_.c_str(), argv_.data(), variables_.empty() ? environ : envp_.data());
        // _exit() skips the exit handlers and buffers that the child has copied from the test
        // program.
        _exit(EXIT_FAILURE);
    }

private:
    std::string path_;
    std::vector<std::string> words_;
    std::vector<std::string> variables_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
    int output_;
    bool as_ordinary_user_;
};

Picture load_picture(const std::string& file) {
    constexpr std::size_t PaletteOffset = 54;
    const FrameRef frame = frame_import_bmp_raw(file);
    if (!frame) throw std::runtime_error(file + " is not a paletted BMP");

    Picture picture{.size = frame->size()};
    for (int y = 0; y < frame->h; ++y)
        picture.pixels.insert(picture.pixels.end(), frame->row(y), frame->row(y) + frame->w);
    const std::string bytes = contents_of(file);
    for (std::size_t color = 0; color < picture.palette.size(); ++color) {
        // Entries are four bytes in the order blue, green, red, unused, so read as little-endian
        // they give 0xRRGGBB once the top byte is masked off. Entry 3 is at 54 + 3 * 4 = 66.
        picture.palette[color] =
            load_le<std::uint32_t>(bytes, PaletteOffset + color * sizeof(std::uint32_t)) & 0xFFFFFF;
    }
    return picture;
}

}  // namespace

std::string built_player() {
    return join_path(trimfilename(program_folder()), "zyrkante");
}

Program::Program(const std::vector<std::string>& arguments, const ProgramSetting& setting)
    : output_file_(absolute_path(setting.output_file)) {
    const Launch launch(arguments, setting);
    id_ = fork();
    if (id_ == 0) launch.become();
    // After a failed fork() the id is -1, which kill() and waitpid() take for many processes at
    // once. An exit code set here makes running() false without either being called.
    if (id_ < 0) exit_code_ = EXIT_FAILURE;
}

Program::~Program() {
    if (!running()) return;
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
}

bool Program::running() {
    int status = 0;
    // A process can be reaped just once, so its code is kept and later calls skip waitpid(). Death
    // by signal 9 gives 128 + 9 = 137.
    if (!exit_code_ && waitpid(id_, &status, WNOHANG) == id_) {
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : FirstSignalCode + WTERMSIG(status);
    }
    return !exit_code_;
}

int Program::exit_code(int timeout_seconds) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(timeout_seconds);
    while (running() && steady_clock::now() < deadline) std::this_thread::sleep_for(milliseconds(2));
    return exit_code_.value_or(TimedOut);
}

std::string Program::output() const {
    return read_file(output_file_).value_or("");
}

KeyRecording& KeyRecording::idle(int ticks) {
    // A bare {} would match the overload for a single key.
    return hold(std::vector<Key>{}, ticks);
}

KeyRecording& KeyRecording::hold(const std::vector<Key>& keys, int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        KeyStates& states = ticks_.emplace_back();
        // A key held for 3 ticks is down and pressed in the first, then only down in the other
        // two.
        for (const Key key : keys) states[key] = tick == 0 ? KeyDown | KeyPressed : KeyDown;
    }
    return *this;
}

KeyRecording& KeyRecording::press(Key key, int times) {
    // Two presses take 6 ticks: two idle, one down, and the same again. Without the idle ticks the
    // second press would be no change, and write() would leave it out.
    for (; times > 0; --times) idle(2).hold(key, 1);
    return *this;
}

KeyRecording& KeyRecording::quit() {
    return idle().hold({Key::PageUp, Key::PageDown, Key::Esc}, 1).idle();
}

bool KeyRecording::presses_any_key() const {
    return std::ranges::any_of(ticks_, [](const KeyStates& states) {
        return std::ranges::any_of(states, [](int state) { return state != 0; });
    });
}

void KeyRecording::write(const std::string& file, double seed) const {
    std::string bytes = "ZYRKANTEkeys";
    append_le<std::int32_t>(bytes, 2);
    append_le<double>(bytes, seed);

    KeyStates before{};
    for (int tick = 0; tick < std::ssize(ticks_); ++tick) {
        std::string changes;
        for (int code = 0; code < KeyCount; ++code) {
            if (ticks_[tick][code] != before[code])
                changes += {static_cast<char>(code), static_cast<char>(ticks_[tick][code])};
        }
        before = ticks_[tick];
        // idle(3), a key for one tick and idle() give two entries, at ticks 3 and 4: the key going
        // down and up. A tick without a change leaves nothing in the file.
        if (changes.empty()) continue;
        append_le<std::int32_t>(bytes, tick);
        bytes += static_cast<char>(changes.size() / 2) + changes;
    }
    write_file(file, bytes);
}

ProgramRun run_program(const std::vector<std::string>& arguments, const ProgramSetting& setting) {
    Program program(arguments, setting);
    // Waiting comes first, so that the output is complete unless the time ran out.
    const int exit_code = program.exit_code();
    return {exit_code, program.output()};
}

ProgramRun autotest(const KeyRecording& keys, std::vector<std::string> arguments, const ProgramSetting& setting) {
    keys.write("recorded.keys");
    arguments.insert(arguments.begin(), {"-autotest", "-replayinput", "recorded.keys"});
    return run_program(arguments, setting);
}

long peak_kilobytes(int process) {
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    long kilobytes = 0;
    // Reads up to the label, so that the next word is the number. Without such a line the stream
    // fails and the 0 stays.
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    status >> kilobytes;
    return kilobytes;
}

std::vector<Picture> checkpoints() {
    std::vector<Picture> pictures;
    for (const std::string& name : findfiles(".", "checkpoint*.bmp")) pictures.push_back(load_picture(name));
    return pictures;
}

std::vector<std::string> temporary_leftovers() {
    return folder_entries(environment_variable("TMPDIR"));
}

}  // namespace zyr
