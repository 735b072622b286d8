#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the run when a rule the program keeps is broken, so that libFuzzer
/// writes the input as a reproducer just as it does for a crash.
inline void fuzzCheck(bool kept, const char* rule)
{
    if (kept)
        return;
    std::fprintf(stderr, "broken: %s\n", rule);
    std::abort();
}
