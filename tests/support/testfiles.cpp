#include "support/testfiles.h"

#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/file.h>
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
#include "foundation/paths.h"
#include "foundation/util.h"

namespace zyr {

namespace {

std::string log_file() {
    return log_dir + std::string(LogFileName);
}

void make_folders(const std::string& folder) {
    if (folder.empty() || isdir(folder)) return;
    make_folders(trimfilename(folder));
    makedir(folder);
}

}  // namespace

std::string hex_bytes(std::string_view digits) {
    std::istringstream stream{std::string(digits)};
    std::string bytes;
    for (int value = 0; stream >> std::hex >> value;) bytes += static_cast<char>(value);
    return bytes;
}

std::string word_bytes(const std::vector<int>& words) {
    std::string bytes;
    for (const int word : words) append_le<std::uint16_t>(bytes, word);
    return bytes;
}

std::string contents_of(std::string_view filename) {
    const std::optional<std::string> bytes = read_file(filename);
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
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder)] = contents_of(entry.path().native());
    }
    return files;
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
    return {slots::exitprogram, [](bool /*needfade*/, int errorout) { throw ProgramExit{errorout}; }};
}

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
        std::_Exit(failures.size() > 0 ? EXIT_FAILURE : EXIT_SUCCESS);
    };
    EXPECT_EXIT(play(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

bool in_a_run_of_its_own() {
    constexpr const char* Alone = "ZYRKANTE_TEST_ALONE";
    const testing::TestInfo& current = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(current.test_suite_name()) + "." + current.name();
    if (const char* alone = std::getenv(Alone); alone && alone == name) return true;

    const std::string filter = "--gtest_filter=" + name;
    const pid_t child = fork();
    if (child == 0) {
        setenv(Alone, name.c_str(), 1);
        execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), nullptr);
        std::_Exit(127);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << name << " failed in a run of its own";
    return false;
}

// The program file itself is the lock: every run of it has it, and nothing is left behind.
ProgramFolderTurn::ProgramFolderTurn() : program_(open("/proc/self/exe", O_RDONLY | O_CLOEXEC)) {
    int taken = -1;
    while (program_ && (taken = flock(program_.get(), LOCK_EX)) == -1 && errno == EINTR) continue;
    EXPECT_EQ(taken, 0) << "no turn at the folder beside the test program: " << std::strerror(errno);
}

}  // namespace zyr
