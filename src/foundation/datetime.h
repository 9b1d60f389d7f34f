// The local date and time.
#pragma once

#include <string>

namespace zyr {

struct DateTime {
    int year = 0;
    int month = 0;  // From 1.
    int day = 0;    // From 1.
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DateTime local_time();

std::string date_text(const DateTime& when = local_time());  // "08-21-2026"
std::string time_text(const DateTime& when = local_time());  // "15:30:12"

}  // namespace zyr
