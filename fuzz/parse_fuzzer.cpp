// Feeds arbitrary bytes to the number parser in all its forms: a counted scan, a NUL-terminated
// prefix scan and word reading from a stream. Every text it writes must be a well-formed text form
// that packs and unpacks to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "decimal/format/record.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Traps unless `text` has the fixed shape of the text form.
void check_text(const BcdText& text)
{
    const char* t = text.chars;
    bool ok = (t[0] == '+' || t[0] == '-') && is_digit(t[1]) && t[2] == '.' && t[60] == 'E' &&
              (t[61] == '+' || t[61] == '-') && t[66] == '\0';
    for (int i = 3; i < 60; ++i) ok = ok && is_digit(t[i]);
    for (int i = 62; i < 66; ++i) ok = ok && is_digit(t[i]);
    // Zero is written only as the empty form, and a nonzero value is normalised.
    if (t[1] == '0') ok = ok && std::strcmp(t, bcd_empty_text) == 0;
    if (!ok) __builtin_trap();

    BcdReal packed;
    bcd_from_text(&text, &packed);
    BcdText again;
    bcd_to_text(&packed, &again);
    if (std::memcmp(&again, &text, sizeof text) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    BcdText text;
    bcd_parse_text(input.data(), input.size(), &text);
    check_text(text);

    BcdReal value;
    bcd_from_string(input.c_str(), &value);
    BcdText unpacked;
    bcd_to_text(&value, &unpacked);
    check_text(unpacked);

    std::istringstream words(input);
    int count = 0;
    while (bcd_read_word(words, &text)) {
        check_text(text);
        if (++count > static_cast<int>(size) + 1) __builtin_trap();  // each word consumes input
    }
    return 0;
}
