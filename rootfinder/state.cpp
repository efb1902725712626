// The single instance of the root finder's shared state, zero at program start.
#include "rootfinder/state.h"

RootFinderState root_finder_state;
