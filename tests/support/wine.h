#pragma once

// Wine runs our Windows build on Linux, but it is not Windows: a few services behave otherwise
// there. A check that cannot pass under Wine for such a reason is skipped there, saying why, and
// still runs on Windows itself.

namespace quillora::testing {

// True in a Windows program that Wine runs; false on Windows itself and on every other system.
bool runningUnderWine();

} // namespace quillora::testing

#define QUILLORA_SKIP_UNDER_WINE(reason)                                                                               \
    do {                                                                                                               \
        if (quillora::testing::runningUnderWine())                                                                     \
            QSKIP("Wine: " reason);                                                                                    \
    } while (false)
