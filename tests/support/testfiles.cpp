/*
 * Reads, writes and compares files for tests, and swaps exit slots and environment variables for
 * the length of a scope. It also plays a test in another process, in one of two ways: a forked
 * child that runs a function and reports by its exit status, or a fresh run of the test program,
 * filtered to the current test. The fresh run knows itself by an environment variable that holds
 * the test's name. What fails in either kind of child comes back as a failure of the test in the
 * parent.
 */
#include "support/testfiles.h"

#include <fmt/core.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "foundation/debuglog.h"
#include "foundation/errors.h"
#include "foundation/fileutil.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

std::string log_file() {
    return log_dir + std::string(LogFileName);
}

// Works from the innermost folder outwards until it meets one that exists or an empty name, then
// makes the missing ones on the way back, so a parent is there before its child.
void make_folders(const std::string& folder) {
    if (folder.empty() || isdir(folder)) return;
    make_folders(trimfilename(folder));
    makedir(folder);
}

}  // namespace

std::string hex_bytes(std::string_view digits) {
    std::istringstream stream{std::string(digits)};
    std::string bytes;
    // Stops at the end of the text or at the first word that is not hexadecimal. A value above FF
    // keeps its low byte only.
    for (int value = 0; stream >> std::hex >> value;) bytes += static_cast<char>(value);
    return bytes;
}

std::string word_bytes(const std::vector<int>& words) {
    std::string bytes;
    // 0x1234 becomes the bytes 34 12, and -1 becomes FF FF.
    for (const int word : words) append_le<std::uint16_t>(bytes, word);
    return bytes;
}

std::string contents_of(std::string_view filename) {
    const std::optional<std::string> bytes = read_file(filename);
    // The failure does not stop the test, which goes on with an empty string.
    EXPECT_TRUE(bytes) << "cannot read " << filename;
    return bytes.value_or("");
}

void make_file(std::string_view filename, std::string_view bytes) {
    make_folders(trimfilename(filename));
    EXPECT_TRUE(write_file(filename, bytes)) << "cannot write " << filename;
}

std::map<std::string, std::string> files_below(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        // Folders get no entry of their own, so an empty one leaves no trace in the map. The name
        // is relative: a file x in the subfolder sub is listed as "sub/x".
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder)] = contents_of(entry.path().native());
    }
    return files;
}

std::string what_stands(const std::string& path) {
    namespace fs = std::filesystem;
    // Looks at the link itself and not at its target, so a link that leads nowhere is still
    // reported as a link.
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return "a link to " + fs::read_symlink(path).native();
    if (fs::is_regular_file(status)) {
        return fmt::format("a file with {} names of {}", fs::hard_link_count(path), contents_of(path));
    }
    if (fs::is_fifo(status)) return "a pipe";
    if (!fs::is_directory(status)) return "nothing";
    // The rights are in octal, such as 755. The files follow in the map's sorted order, so equal
    // folders give equal texts.
    std::string folder = fmt::format("a folder of rights {:o} of", static_cast<unsigned>(status.permissions()));
    for (const auto& [name, bytes] : files_below(path)) folder += fmt::format(" {}: {}", name, bytes);
    return folder;
}

std::map<std::string, std::string> files_in(const std::string& folder) {
    std::map<std::string, std::string> files = files_below(folder);
    // The whole tree has been read by now; a slash in the relative name marks a file from a
    // subfolder.
    std::erase_if(files, [](const auto& entry) { return entry.first.find('/') != std::string::npos; });
    return files;
}

std::vector<std::string> differences(const std::map<std::string, std::string>& left,
                                     const std::map<std::string, std::string>& right) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : left) {
        if (!right.contains(name) || right.at(name) != bytes) names.push_back(name);
    }
    // Files in both maps were compared above, so only those missing on the left are added here and
    // no name comes twice.
    for (const auto& [name, bytes] : right) {
        if (!left.contains(name)) names.push_back(name);
    }
    return names;
}

std::string log_text() {
    std::string text = read_file(log_file()).value_or("");
    replacestr(text, "\r\n", "\n");
    return text;
}

std::string take_log() {
    std::string text = log_text();
    safekill(log_file());
    return text;
}

ScopedValue<void (*)(bool, int)> throw_on_exit() {
    // ScopedValue cannot be copied, so the braces build it directly in the caller's variable. The
    // old slot comes back when that variable goes out of scope.
    return {slots::exitprogram, [](bool /*needfade*/, int errorout) { throw ProgramExit{errorout}; }};
}

std::vector<std::string> environment_with(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry = *variable;
        // An entry that is about to be changed is left out, so that its name does not stand in the
        // list twice with two values.
        if (!changes.contains(std::string(entry.substr(0, entry.find('='))))) variables.emplace_back(entry);
    }
    for (const auto& [name, value] : changes) variables.push_back(name + "=" + value);
    return variables;
}

// The pointers hold only as long as the words stay where they are: adding to the vector or
// changing a word's length may leave them dangling.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

namespace {

// No value and an empty value differ: the first removes the variable, the second keeps it with
// nothing in it.
void set_variable(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    // Copied before the variable is set, since setenv() may overwrite or free the text that
    // getenv() points to. A variable that was not set leaves saved_ empty, and the destructor
    // unsets it again.
    if (const char* saved = std::getenv(name)) saved_ = saved;
    set_variable(name_, value);
}

ScopedVariable::~ScopedVariable() {
    set_variable(name_, saved_);
}

// The child gathers its own test failures, prints them to its error output and turns them into its
// exit status, the one thing the parent checks. A ProgramExit that the test does not catch skips
// that ending, so it fails the test too.
void in_own_process(const std::function<void()>& test) {
    const auto play = [&test] {
        testing::TestPartResultArray failures;
        {
            const testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            const auto exits = throw_on_exit();
            test();
        }
        for (int i = 0; i < failures.size(); ++i) std::cerr << failures.GetTestPartResult(i) << '\n';
        // Leaves without running exit handlers or the destructors of globals, which belong to the
        // parent.
        std::_Exit(failures.size() > 0 ? EXIT_FAILURE : EXIT_SUCCESS);
    };
    EXPECT_EXIT(play(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

namespace {

constexpr const char* Alone = "ZYRKANTE_TEST_ALONE";
constexpr int CouldNotStart = 127;  // The status that a shell gives a program that it could not start.

// Works only while a test is running; outside one there is no current test to point to.
std::string current_test_name() {
    const testing::TestInfo& current = *testing::UnitTest::GetInstance()->current_test_info();
    return std::string(current.test_suite_name()) + "." + current.name();
}

bool is_the_run_alone() {
    const char* alone = std::getenv(Alone);
    // Compares the name rather than asking only whether the variable is set, so the answer is yes
    // just for the test that the run was started for.
    return alone && alone == current_test_name();
}

// Writes to the test's error output, as a child may where the streams are not safe to use.
void say(std::string_view text) {
    static_cast<void>(write(STDERR_FILENO, text.data(), text.size()));
}

// Plays the current test alone in a run of `program`, whose verdict is the test's.
void play_alone_in(const std::string& program) {
    const std::string name = current_test_name();
    std::vector<std::string> words{program, "--gtest_filter=" + name};
    std::vector<std::string> variables = environment_with({{Alone, name}});
    const std::vector<char*> argv = pointers_to(words);
    const std::vector<char*> envp = pointers_to(variables);
    const std::string failure = "cannot run " + program + ": ";
    const pid_t child = fork();
    if (child == 0) {
        // Comes back only if the program could not be started, so everything below it in this
        // branch is the failure path.
        execve(program.c_str(), argv.data(), envp.data());
        const char* reason = strerrordesc_np(errno);  // Unlike strerror(), it only looks the text up.
        say(failure);
        say(reason ? reason : "unknown error");
        say("\n");
        std::_Exit(CouldNotStart);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only if the child exited by itself, so that is asked first.
    // A child killed by a signal fails here, as does one that could not start.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << name << " failed in a run of its own";
}

// A second name for the test program, in a new folder in the current one; a copy where that lies on another file
// system. The kernel gives a program the name that it was started by, so a run started by it finds itself there.
std::string own_name_of_the_program() {
    const std::string folder = absolute_path("own program");
    makedir(folder);
    const std::string own = join_path(folder, trimpath(program_path()));
    // A hard link needs no copying, but it cannot cross from one file system to another.
    if (link(program_path().c_str(), own.c_str()) == 0) return own;
    std::error_code failed;
    std::filesystem::copy_file(program_path(), own, failed);
    EXPECT_FALSE(failed) << "cannot copy the test program to " << own << ": " << failed.message();
    std::filesystem::permissions(own, std::filesystem::perms::owner_all, failed);
    return own;
}

}  // namespace

bool in_a_run_of_its_own() {
    if (is_the_run_alone()) return true;
    // This path leads to the running program whatever the current folder is, and each test has
    // changed that.
    play_alone_in("/proc/self/exe");
    return false;
}

bool in_a_run_beside_its_own_program() {
    if (is_the_run_alone()) return true;
    // The second name is made in the outer run's folder, which outlasts the inner run because the
    // parent waits for it.
    play_alone_in(own_name_of_the_program());
    return false;
}

}  // namespace zyr
