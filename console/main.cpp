// polyroots: all roots of a real polynomial of order below 20 to about fifty digits, asked for and
// printed on the console.
#include <csignal>
#include <iostream>

#include "console/dialogue.h"

int main()
{
#ifdef SIGPIPE
    // A closed pipe on standard output must end the run with a message and a failure status, not
    // with a silent death by signal: the write then fails and the dialogue reports it.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::cerr.setf(std::ios::unitbuf);
    std::cin.tie(&std::cout);
    return run_dialogue(std::cin, std::cout, std::cerr);
}
