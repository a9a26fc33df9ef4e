#pragma once

#include "platform/service_slot.h"

#include <QString>

namespace quillora {

// Where the two prints go. The slot is empty in the launcher, which then writes to its own
// streams; tests put a capture there.
class ConsoleOutput {
public:
    virtual ~ConsoleOutput() = default;
    virtual void print(const QString &line) = 0;
    virtual void debugPrint(const QString &line) = 0;
};

using ConsoleOutputSlot = ServiceSlot<ConsoleOutput>;

} // namespace quillora

namespace quillora::console {

// The plain print: one line to standard output (and, on Windows, also to the debugger), unless
// ConsoleOutputSlot holds another output.
void print(const QString &line);

// The debug print: one line to standard error (and, on Windows, also to the debugger), unless
// ConsoleOutputSlot holds another output. The slot is looked up at each call.
void debugPrint(const QString &line);

} // namespace quillora::console
