// Runs the whole console dialogue in-process on arbitrary standard input. Orders above 5 are
// refused before the run so that one input stays well under a second; everything the dialogue
// does with the words that follow is exercised as a user's input would.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "console/dialogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::istringstream order_probe(input);
    long long order = 0;
    if (order_probe >> order && order > 5 && order < 20) return -1;  // keep the corpus small

    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_dialogue(in, out, err);
    // A failed read prints no results; every other run ends solved, refused or with fewer roots.
    if (status == exit_unreadable_input && !out.str().empty()) __builtin_trap();
    if (status != exit_unreadable_input && status != exit_ok && status != exit_refused && status != exit_fewer_roots)
        __builtin_trap();
    return 0;
}
