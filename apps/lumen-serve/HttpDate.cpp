/*
 * Converts between time_t and HTTP date text by way of a broken-down UTC time.
 */
#include "HttpDate.h"

#include <cstdio>

#include <time.h>

namespace lumen::serve {

std::string HttpDate::Format(std::time_t t) {
    // Fixed English names, since strftime would take them from the process locale.
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[40];
    std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", DAYS[tm.tm_wday], tm.tm_mday, MONTHS[tm.tm_mon],
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return out;
}

std::time_t HttpDate::Parse(std::string_view text) {
    const std::string s(text);
    for (const char* form : {"%a, %d %b %Y %H:%M:%S GMT", "%A, %d-%b-%y %H:%M:%S GMT", "%a %b %e %H:%M:%S %Y"}) {
        std::tm tm{};
        const char* end = strptime(s.c_str(), form, &tm);
        // strptime can stop before the end, so trailing text rules a form out; timegm reads the
        // fields as UTC, where mktime would apply the local zone.
        if (end && *end == '\0') return timegm(&tm);
    }
    return -1;
}

}  // namespace lumen::serve
