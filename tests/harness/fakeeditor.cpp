/*
 * Listens on a local socket, takes one player's connection and then exchanges lines with it.
 * accept() must come before any sending or receiving. Each wait for the player ends after a
 * minute, so that a silent one cannot hang a test.
 */
#include "harness/fakeeditor.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <utility>

#include "foundation/buildinfo.h"
#include "foundation/paths.h"

namespace zyr {
namespace {

bool becomes_readable(int descriptor) {
    constexpr int PatienceMs = 60'000;
    pollfd wanted{.fd = descriptor, .events = POLLIN};
    return poll(&wanted, 1, PatienceMs) == 1;
}

}  // namespace

FakeEditor::FakeEditor() : path_(absolute_path("link")), listener_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{.sun_family = AF_UNIX};
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind() refuses a path that exists already, such as one left by an earlier FakeEditor.
    unlink(path_.c_str());
    EXPECT_EQ(bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    listen(listener_, 1);
}

FakeEditor::~FakeEditor() {
    hang_up();
    close(listener_);
}

void FakeEditor::accept() {
    ASSERT_TRUE(becomes_readable(listener_)) << "the player did not connect";
    connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
}

// Shut down rather than only closed, so that a hang-up in a child process is not held open by the parent's copy.
void FakeEditor::hang_up() {
    // The destructor calls this again after a test has hung up itself.
    if (connection_ < 0) return;
    shutdown(connection_, SHUT_RDWR);
    close(std::exchange(connection_, -1));
}

void FakeEditor::send_bytes(std::string_view bytes) const {
    // Without MSG_NOSIGNAL, a player that has hung up would end the test program by SIGPIPE.
    EXPECT_EQ(::send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL), std::ssize(bytes));
}

void FakeEditor::greet(const std::string& folder) const {
    send_bytes(fmt::format("V ZYRKANTE,4,{},{}\nG {}\nW {}\n", build::Revision, build::version(),
                           join_path(trimfilename(folder), "quest.rpg"), folder));
}

std::string FakeEditor::receive() const {
    std::string line;
    // One byte at a time, so that nothing of the next line is taken and lost.
    for (char next = 0; becomes_readable(connection_) && read(connection_, &next, 1) == 1 && next != '\n';)
        line += next;
    return line;
}

}  // namespace zyr
