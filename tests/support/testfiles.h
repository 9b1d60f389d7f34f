// What most tests need: bytes written out by hand, files and the log as text, and a way to catch the program's exit.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zyr {

// hex_bytes("52 45 4C 44") is "RELD".
std::string hex_bytes(std::string_view digits);
// Each value as a 16-bit little-endian word.
std::string word_bytes(const std::vector<int>& words);

// The file's bytes. A missing file fails the test.
std::string contents_of(std::string_view filename);
// Writes the file and any folders that lead to it.
void make_file(std::string_view filename, std::string_view bytes = "");
// The bytes of each file in the folder and below it, by its path from there.
std::map<std::string, std::string> files_below(const std::string& folder);
// What stands under a name, as far as a run could change it: a link and what it holds, a file with its bytes and its
// number of names, a pipe, a folder with its rights and the files below it, or nothing.
std::string what_stands(const std::string& path);

// The same, without what stands in its subfolders: the lumps of a game's folder, say.
std::map<std::string, std::string> files_in(const std::string& folder);
// The names of the files that are not the same in both, or not in both.
std::vector<std::string> differences(const std::map<std::string, std::string>& left,
                                     const std::map<std::string, std::string>& right);

// The lines of the debug log, each ended by a line feed; "" if there is no log.
std::string log_text();
// The same, and deletes the log, so that the next look sees only what is new.
std::string take_log();

// Gives a global or a slot another value until the end of the scope, or restores the one that it had.
template <typename T>
class ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
    // Leaves the value as it is, to be put back at the end of the scope.
    explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
    ScopedValue(const ScopedValue&) = delete;
    ~ScopedValue() { variable_ = std::move(saved_); }

private:
    T& variable_;
    T saved_;
};

// Sets an environment variable, or unsets it, until the end of the scope, and then puts back what it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value);
    ScopedVariable(const ScopedVariable&) = delete;
    ~ScopedVariable();

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// Thrown where the program would have ended through slots::exitprogram.
struct ProgramExit : std::exception {
    explicit ProgramExit(int exit_code) : code(exit_code) {}
    const char* what() const noexcept override { return "the program ended"; }
    int code;
};

// Until the end of the scope exitprogram(), and so fatalerror(), throws ProgramExit instead of ending the process.
[[nodiscard]] ScopedValue<void (*)(bool, int)> throw_on_exit();

// For a child of the test that becomes another program. A child of a process with threads may do only what is safe in
// a signal handler until it execs: another thread may have held a lock of the allocator, or of the environment, as the
// process forked, and in the child nobody lets go of it. So the parent makes what execve() takes.
//
// The test's environment with `changes` on top, as "NAME=value" words.
std::vector<std::string> environment_with(const std::map<std::string, std::string>& changes);
// The words as the null-ended array that execve() takes; it points into them.
std::vector<char*> pointers_to(std::vector<std::string>& words);

// Runs the test in a child process, for what the program keeps until it ends: a back end's options, a recording.
// The child's failures fail the test, and what it changes is gone when it ends. exitprogram() throws in it.
void in_own_process(const std::function<void()>& test);

// For what the program keeps from its first use of something until it ends. Outside a run of the test program that
// plays this test alone it starts one, takes its verdict and returns false; in that run it returns true.
bool in_a_run_of_its_own();

// For what lies beside the program: its settings, its helpers. The folder beside the test program is shared by every
// program and every run that is built there, so a test must not write in it. This is in_a_run_of_its_own(), but the
// run is started from a second name for the test program, or a copy of it, in a folder of this test's own; there
// program_folder() is that folder, which goes with the test.
bool in_a_run_beside_its_own_program();

}  // namespace zyr
