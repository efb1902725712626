// Runs every record-level routine of the library on arbitrary 32-byte records, normalised or not
// (records_dispatch.h says how the input selects the routine and its operands). A record outside
// the routines' contract may give any value, but never an out-of-bounds access, undefined
// behaviour or a hang (libFuzzer's -timeout catches the last). Text forms must stay terminated.
#include <cstddef>
#include <cstdint>

#include "fuzz/records_dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)records_dispatch::run(data, size);
    return 0;
}
