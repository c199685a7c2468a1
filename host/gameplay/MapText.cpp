/*
 * Reads the text of a map into a size and columns of free flags, checking as it goes so that a
 * malformed text throws before a caller sizes its tables from it. Parse cuts the text into lines
 * with Split, passes the first line's two leading fields to ParseSize, and splits each later line
 * into the entries of one column. The size line has to come first, because the later checks
 * measure against its width and height.
 */
#include "host/gameplay/MapText.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace lumen {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A decimal signed integer with blanks allowed around it, as the size line has always been read.
int32_t ParseSize(std::string_view field) {
    size_t begin = 0, end = field.size();
    while (begin < end && IsBlank(field[begin])) ++begin;
    while (end > begin && IsBlank(field[end - 1])) --end;
    std::string_view digits = field.substr(begin, end - begin);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) throw std::invalid_argument("map size \"" + std::string(field) + "\" is not a number");
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') throw std::invalid_argument("map size \"" + std::string(field) + "\" is not a number");
        value = value * 10 + (c - '0');
        // Checking after each digit keeps value far below the int64 limit however long the text
        // is. The bound is one above the int32 maximum, so -2147483648 gets through the loop and
        // is reported as negative below, while a plain 2147483648 is caught by the check after the
        // sign.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            throw std::out_of_range("map size \"" + std::string(field) + "\" is out of range");
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        throw std::out_of_range("map size \"" + std::string(field) + "\" is out of range");
    if (value < 0) throw std::out_of_range("map size " + std::to_string(value) + " is negative");
    return static_cast<int32_t>(value);
}

// Calls fn once per piece, and n separators make n + 1 pieces: "1,,0" gives "1", "" and "0", and
// an empty text gives one empty piece. A line feed at the very end therefore counts as one more,
// empty line.
template <class Fn>
void Split(std::string_view text, char separator, Fn&& fn) {
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

MapText MapText::Parse(std::string_view text) {
    MapText map;
    bool first = true;
    int32_t line = 0;
    Split(text, '\n', [&](std::string_view row) {
        if (first) {
            first = false;
            std::vector<std::string_view> fields;
            Split(row, ',', [&](std::string_view f) { fields.push_back(f); });
            if (fields.size() < 2)
                throw std::invalid_argument("map size line \"" + std::string(row) + "\" needs a width and a height");
            map.width = ParseSize(fields[0]);
            map.height = ParseSize(fields[1]);
            // Each side on its own: a zero side keeps the cell count small while the other
            // still sizes the finders' tables.
            for (auto [name, side] : {std::pair{"width", map.width}, std::pair{"height", map.height}})
                if (side > MAX_SIDE)
                    throw std::out_of_range(std::string("map ") + name + " " + std::to_string(side) + " is larger than " +
                                            std::to_string(MAX_SIDE));
            // A map of 16384 x 1024 is exactly MAX_CELLS and passes; 16384 x 1025 does not, though
            // both sides are within MAX_SIDE.
            if (int64_t(map.width) * map.height > MAX_CELLS)
                throw std::out_of_range("map of " + std::to_string(map.width) + " x " + std::to_string(map.height) +
                                        " cells is larger than " + std::to_string(MAX_CELLS) + " cells");
            return;
        }
        ++line;
        if (line > map.width)
            throw std::out_of_range("map line " + std::to_string(line) + " is beyond the map width " +
                                    std::to_string(map.width));
        std::vector<uint8_t> column;
        Split(row, ',', [&](std::string_view entry) {
            if (int64_t(column.size()) >= map.height)
                throw std::out_of_range("map line " + std::to_string(line) + " has more entries than the map height " +
                                        std::to_string(map.height));
            // Only the exact text "1" is free; "01", " 1" and an empty entry are stored as
            // blocked, with no error.
            column.push_back(entry == "1" ? 1 : 0);
        });
        map.columns.push_back(std::move(column));
    });
    return map;
}

}  // namespace lumen
