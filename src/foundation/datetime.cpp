/*
 * Reads the clock as local calendar fields and formats them with leading zeros, so that the parts
 * keep their width.
 */
#include "foundation/datetime.h"

#include <fmt/core.h>

#include <ctime>

namespace zyr {

DateTime local_time() {
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    // The C library counts years from 1900 and months from 0: 126 and 7 become 2026 and 8.
    return {.year = fields.tm_year + 1900,
            .month = fields.tm_mon + 1,
            .day = fields.tm_mday,
            .hour = fields.tm_hour,
            .minute = fields.tm_min,
            .second = fields.tm_sec};
}

std::string date_text(const DateTime& when) {
    return fmt::format("{:02}-{:02}-{:04}", when.month, when.day, when.year);
}

std::string time_text(const DateTime& when) {
    return fmt::format("{:02}:{:02}:{:02}", when.hour, when.minute, when.second);
}

}  // namespace zyr
