#pragma once

#include <cstdio>
#include <cstdlib>

namespace kx::fuzz {

// A broken promise of the code under test: said on stderr, then the abort libFuzzer reports.
inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz finding: %s\n", what);
        std::abort();
    }
}

} // namespace kx::fuzz
