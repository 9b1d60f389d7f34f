#include "editorlink/channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <utility>

#include "foundation/debuglog.h"
#include "foundation/platform.h"

namespace zyr {

namespace {

// Far longer than any message of the editor, whose longest lines carry a path.
constexpr std::size_t LongestLine = 64 * 1024;

}  // namespace

struct NamedPipeInfo {
    int descriptor = -1;
    std::string received;     // What has arrived, from the first byte that has not been handed out on.
    std::size_t taken = 0;    // The bytes at the start of `received` that have been handed out already.
    std::size_t scanned = 0;  // The bytes at the start of `received` that hold no line feed that is still due.
    bool dropping = false;    // The beginning of an overlong line was dropped, and so is the rest of it.
};

namespace {

// Returns 0, or the error.
int connect_to(NamedPipeInfo& info, std::string_view path) {
    sockaddr_un address{.sun_family = AF_UNIX};
    if (path.size() >= sizeof address.sun_path) return ENAMETOOLONG;
    path.copy(address.sun_path, path.size());

    info.descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (info.descriptor < 0) return errno;
    return connect(info.descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
}

void report_dropped_line() {
    debuginfo("Dropped a message from Dravik longer than {} bytes", LongestLine);
}

// Takes in bytes that have just arrived. What is left of a dropped line is passed over.
void take_in(NamedPipeInfo& info, std::string_view bytes) {
    if (info.dropping) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) return;
        info.dropping = false;
        bytes.remove_prefix(end + 1);
    }
    info.received.append(bytes);
}

// Only the bytes that have not been searched yet are searched, so a line that comes in many pieces costs no more
// than one that comes whole. The lines that were handed out are removed together, once no whole line is left, so
// that many short lines cost no more than one long one.
std::optional<std::string> take_line(NamedPipeInfo& info) {
    while (true) {
        const std::size_t end = info.received.find('\n', info.scanned);
        if (end == std::string::npos) {
            info.received.erase(0, std::exchange(info.taken, 0));
            info.scanned = info.received.size();
            if (info.scanned <= LongestLine) return std::nullopt;
            report_dropped_line();
            info.received.clear();
            info.scanned = 0;
            info.dropping = true;
            return std::nullopt;
        }
        const std::size_t start = std::exchange(info.taken, end + 1);
        info.scanned = end + 1;
        if (end - start <= LongestLine) return info.received.substr(start, end - start);
        report_dropped_line();
    }
}

// Takes in what is waiting, without blocking. False when nothing was, or when the channel has been closed.
bool receive(Channel& channel) {
    std::array<char, 64 * 1024> bytes;
    ssize_t count = 0;
    do {
        count = recv(channel->descriptor, bytes.data(), bytes.size(), MSG_DONTWAIT);
    } while (count < 0 && errno == EINTR);

    if (count > 0) {
        take_in(*channel, {bytes.data(), static_cast<std::size_t>(count)});
    } else if (count == 0 || errno != EAGAIN) {
        debuginfo("pipe read error (closing): {}", get_windows_error(count == 0 ? EPIPE : errno));
        channel_close(channel);
    }
    return count > 0;
}

// Sleeps until something may have arrived. False when the deadline has passed.
bool wait_for_bytes(const NamedPipeInfo& info, std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{.fd = info.descriptor, .events = POLLIN};
    poll(&watched, 1, static_cast<int>(left.count()));
    return true;
}

}  // namespace

void channel_delete(NamedPipeInfo* info) {
    const std::unique_ptr<NamedPipeInfo> record(info);
    if (record->descriptor >= 0) close(record->descriptor);
}

bool channel_open_client(Channel& channel, std::string_view path) {
    if (channel) debug("channel_open_client: forgot to close");
    channel = Channel(new NamedPipeInfo);
    if (const int error = connect_to(*channel, path)) {
        debug("channel_open_client: could not open: {}", get_windows_error(error));
        channel_close(channel);
    }
    return channel != nullptr;
}

void channel_close(Channel& channel) {
    channel.reset();
}

bool channel_write(Channel& channel, std::string_view bytes) {
    if (!channel) return false;
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t count = send(channel->descriptor, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (count >= 0) {
            written += count;
        } else if (errno != EINTR) {
            debuginfo("channel_write error (closing) (wrote {} of {}): {}", written, bytes.size(),
                      get_windows_error(errno));
            channel_close(channel);
            return false;
        }
    }
    return true;
}

bool channel_write_line(Channel& channel, std::string_view text) {
    return channel_write(channel, std::string(text) + '\n');
}

std::optional<std::string> channel_input_line(Channel& channel, int wait_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    while (channel) {
        if (auto line = take_line(*channel)) return line;
        if (receive(channel)) continue;
        if (!channel || !wait_for_bytes(*channel, deadline)) break;
    }
    return std::nullopt;
}

}  // namespace zyr
