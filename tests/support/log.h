// What the code under test has written to the debug log.
#pragma once

#include <string>

#include "foundation/debuglog.h"
#include "foundation/file.h"

namespace zyr {

// Every line ends in CR LF. Empty when nothing has been logged.
inline std::string log_text() {
    return read_file(log_dir + std::string(LogFileName)).value_or("");
}

}  // namespace zyr
