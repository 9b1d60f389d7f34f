/*
 * Starts child programs, polls them and kills them. Each later step goes through wait_for, which
 * collects the exit status once and keeps it in the process record; the other functions rely on
 * that record to know whether the id still belongs to the child.
 */
#include "foundation/process.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "foundation/debuglog.h"
#include "foundation/fileutil.h"
#include "foundation/platform.h"

namespace zyr {

namespace {

// A child ended by a signal has no exit code of its own, so it reads like one that exited with 1.
constexpr int ExitCodeWhenKilled = 1;

// kill_process writes these numbers to the log.
enum class WaitResult { Failed = -1, Ended = 0, StillRunning = 1 };

// The system reports an end only once and may then give the id to another process, so the record remembers it.
WaitResult wait_for(ProcessInformation& process, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!process.exit_code) {
        int status = 0;
        // WNOHANG keeps this from blocking. It runs before the deadline test, so zero patience
        // still notices a child that has already ended.
        const pid_t ended = waitpid(process.id, &status, WNOHANG);
        if (ended < 0) return WaitResult::Failed;
        if (ended > 0) {
            process.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : ExitCodeWhenKilled;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            return WaitResult::StillRunning;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return WaitResult::Ended;
}

}  // namespace

ProcessHandle open_console_process(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> words = args;
    words.insert(words.begin(), program);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // argv points into the strings of `words`, which must not change or go away before the spawn.
    // No shell is involved, so an argument with spaces arrives whole.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    auto process = std::make_unique<ProcessInformation>();
    // posix_spawnp returns its error number, so the log uses that and not errno.
    if (const int error = posix_spawnp(&process->id, program.c_str(), nullptr, nullptr, argv.data(), environ)) {
        debug("CreateProcess({}, {}) failed: {}", program, fmt::to_string(fmt::join(args, " ")),
              get_windows_error(error));
        return nullptr;
    }
    return process;
}

bool process_running(const ProcessHandle& process, int* exitcode) {
    if (!process) return false;
    const WaitResult result = wait_for(*process, {});
    if (result == WaitResult::Failed) debug("process_running failed: {}", get_sys_err_string());
    // While the child runs, or when the wait failed, the caller's value stays untouched.
    if (exitcode && process->exit_code) *exitcode = *process->exit_code;
    return result == WaitResult::StillRunning;
}

void kill_process(const ProcessHandle& process) {
    // Until its status is collected, an ended child keeps its id, so the signal below cannot reach
    // an unrelated process.
    if (!process_running(process)) return;
    if (kill(process->id, SIGKILL) != 0) debug("TerminateProcess failed: {}", get_sys_err_string());

    // SIGKILL takes effect a little later, so this gives the child up to half a second to end and
    // collects its status.
    const WaitResult result = wait_for(*process, std::chrono::milliseconds(500));
    if (result == WaitResult::Ended) return;
    debug("couldn't wait for process to quit: {} {}", static_cast<int>(result),
          result == WaitResult::Failed ? get_sys_err_string() : "");
}

// A child that still runs is not stopped here; only the handle is given up.
void cleanup_process(ProcessHandle& process) {
    if (process) wait_for(*process, {});  // Lets the system forget a process that has ended.
    process.reset();
}

}  // namespace zyr
