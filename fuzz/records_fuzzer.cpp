// Runs every record-level routine of the library on arbitrary 32-byte records, normalised or not
// (records_dispatch.h says how the input selects the routine and its operands). A record outside
// the routines' contract may give any value within what unsound_output checks (no foreign digit
// or flag bit that the operands lack, a text within the text form), but never an out-of-bounds
// access, undefined behaviour or a hang (libFuzzer's -timeout catches the last).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/records_dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string output = records_dispatch::run(data, size);
    const std::string broken = records_dispatch::unsound_output(data, size, output);
    if (!broken.empty()) {
        std::fprintf(stderr, "unsound output: %s\n", broken.c_str());
        __builtin_trap();
    }
    return 0;
}
