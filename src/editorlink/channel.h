// A channel of text lines over the Unix-domain socket on which the editor listens. Every failure is logged and closes
// the channel, so a caller learns of a broken link by finding it null.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zyr {

struct NamedPipeInfo;

// Releases one channel's record.
void channel_delete(NamedPipeInfo* info);

struct ChannelDeleter {
    void operator()(NamedPipeInfo* info) const { channel_delete(info); }
};
using Channel = std::unique_ptr<NamedPipeInfo, ChannelDeleter>;

bool channel_open_client(Channel& channel, std::string_view path);
void channel_close(Channel& channel);

// True when everything was written. A null channel is false, and logs nothing.
bool channel_write(Channel& channel, std::string_view bytes);
bool channel_write_line(Channel& channel, std::string_view text);

// The next whole line without its line feed, if one arrives within `wait_ms`. The lines that were sent before the
// other end closed are all handed out before the channel closes.
std::optional<std::string> channel_input_line(Channel& channel, int wait_ms = 0);

}  // namespace zyr
