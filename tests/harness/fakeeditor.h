// The editor's end of the link: it listens on a socket and exchanges lines with one player.
#pragma once

#include <string>
#include <string_view>

namespace zyr {

class FakeEditor {
public:
    FakeEditor();
    FakeEditor(const FakeEditor&) = delete;
    ~FakeEditor();

    // The argument of "-slave".
    const std::string& socket_path() const { return path_; }

    // Waits for the player to connect.
    void accept();
    void hang_up();

    void send_bytes(std::string_view bytes) const;
    void send(const std::string& line) const { send_bytes(line + '\n'); }

    // The handshake of an editor of the player's own build that works in `folder`.
    void greet(const std::string& folder) const;

    // The next line; what there is of it if the player hangs up or stays silent.
    std::string receive() const;

private:
    std::string path_;
    int listener_ = -1;
    int connection_ = -1;
};

}  // namespace zyr
