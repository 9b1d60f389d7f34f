/*
 * Runs each numbered case in a forked child and judges it from outside. The parent makes a fresh
 * sandbox, forks, and polls the child until it ends; the child limits its own processor time,
 * redirects its output, moves into the sandbox and plays. Ending the child early with success is
 * normal, so random keys can stop a case from any depth. The parent then checks the verdict and
 * the sandbox's entries before it deletes them.
 */
#include "hostile/rounds.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "foundation/file.h"
#include "foundation/globals.h"
#include "foundation/ownfiles/locations.h"
#include "foundation/util.h"
#include "harness/program.h"

namespace zyr {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int PatienceSeconds = 30;
constexpr int PatienceSecondsWithLoops = 3;
constexpr long MostKilobytes = 1'500'000;  // The sanitizers hold on to a few hundred megabytes of freed memory.
constexpr std::string_view TookTooLong = "took too long";

struct Range {
    int first = 0;
    int last = 0;
};

Range chosen_cases(int short_round) {
    // With 1000-4999 the two ends differ; with 1234 alone, front and back are the same element, so
    // one case runs.
    const std::vector<std::string> ends = split(environment_variable("ZYRKANTE_CASES"), '-');
    return {str2int(ends.front(), 0), str2int(ends.back(), short_round - 1)};
}

// Nothing is cleaned up, since the case may end anywhere.
[[noreturn]] void end_case() {
    _exit(EXIT_SUCCESS);
}

[[noreturn]] void become_case(const fs::path& sandbox, const std::function<void()>& play) {
    // Opened before the move into the sandbox, so the output stays out of the folders that the
    // parent checks and can be read once the case has ended.
    const int output = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    setenv("HOME", (sandbox / "home").c_str(), 1);
    setenv("TMPDIR", (sandbox / "tmp").c_str(), 1);
    tmpdir.clear();
    fs::current_path(sandbox / "work");
    // Exit handlers run in reverse order of registration, so this one comes before those inherited
    // from the test program.
    std::atexit(end_case);  // A fatal error on the error screen exits directly. The sanitizers never come this way.
    try {
        play();
    } catch (const ProgramExit&) {
        end_case();
    } catch (const std::exception& error) {
        fmt::print(stderr, "uncaught: {}\n", error.what());
        _exit(EXIT_FAILURE);
    }
    end_case();
}

// Counts the processor's time, so that a busy machine fails no case.
void limit_seconds(rlim_t seconds) {
    // The soft limit raises SIGXCPU, which watch reports as taking too long; the hard limit
    // follows a second later.
    const rlimit limit{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &limit);
}

// What went wrong, or "".
std::string watch(int process) {
    int status = 0;
    while (waitpid(process, &status, WNOHANG) == 0) {
        if (peak_kilobytes(process) > MostKilobytes) kill(process, SIGKILL);
        std::this_thread::sleep_for(10ms);
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "took too much memory";
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU) return std::string(TookTooLong);
    // This is the raw wait status: an exit code of 1 shows as 256.
    return status == 0 ? "" : fmt::format("ended with status {}", status);
}

}  // namespace

void play_cases(int short_round, const std::function<void(Dice& dice, int number)>& play, EndlessLoops endless_loops) {
    const bool may_loop = endless_loops == EndlessLoops::Allowed;
    const fs::path sandbox = fs::absolute("sandbox");
    const Range cases = chosen_cases(short_round);
    for (int number = cases.first; number <= cases.last; ++number) {
        for (const char* folder : {"home", "tmp", "work"}) fs::create_directories(sandbox / folder);
        Dice dice(number);
        // Output still buffered here would be copied into the child and could be written twice.
        std::fflush(nullptr);
        const int process = fork();
        if (process == 0) {
            limit_seconds(may_loop ? PatienceSecondsWithLoops : PatienceSeconds);
            become_case(sandbox, [&] { play(dice, number); });
        }

        const std::string verdict = watch(process);
        EXPECT_TRUE(verdict.empty() || (may_loop && verdict == TookTooLong))
            << "case " << number << ' ' << verdict << '\n'
            << contents_of("output.txt");
        EXPECT_THAT(folder_entries(sandbox.native()), testing::UnorderedElementsAre("home", "tmp", "work"));
        fs::remove_all(sandbox);
    }
}

void mash_keys(TestScreen& screen, Dice& dice, int ticks) {
    using enum Key;
    constexpr Key Keys[] = {Enter, Enter, Enter, Enter, Enter, Esc, Esc, Up, Down, Down, Left, Right, None, None};
    // Ends the whole process, so this may run only inside a case. The callback below holds
    // references, so screen and dice must last until then.
    if (screen.ticks_played() >= ticks) end_case();
    screen.hold(dice.pick(Keys), 1 + dice.below(2)).then([&screen, &dice, ticks] { mash_keys(screen, dice, ticks); });
}

void play_on(RunningGame& game, int frames) {
    for (; frames > 0; --frames) {
        if (game.wait().over()) game.restart();
    }
}

}  // namespace zyr
