// Child processes, for the outside music converters.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zyr {

struct ProcessInformation {
    int id = 0;
    std::optional<int> exit_code;  // Known once the process is seen to have ended; 1 if a signal ended it.
};

using ProcessHandle = std::unique_ptr<ProcessInformation>;

// The arguments reach the program as they are: no shell reads them. Null, and logged, if it cannot be started.
ProcessHandle open_console_process(const std::string& program, const std::vector<std::string>& args);
// Never waits. If the process has ended, `exitcode`, when given, receives its exit code.
bool process_running(const ProcessHandle& process, int* exitcode = nullptr);
// Ends the process, and waits up to half a second for it to go.
void kill_process(const ProcessHandle& process);
// Lets go of the process without ending it, and makes the handle null.
void cleanup_process(ProcessHandle& process);

}  // namespace zyr
