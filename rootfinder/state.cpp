// The root finder's state of each thread, zero when the thread starts.
#include "rootfinder/state.h"

thread_local constinit RootFinderState root_finder_state;
