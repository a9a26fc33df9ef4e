#pragma once

#include "platform/console.h"

#include <QStringList>

namespace quillora::testing {

// Collects what the plain print and the debug print write, for its lifetime.
class ConsoleCapture final : public ConsoleOutput {
public:
    void print(const QString &line) override { printed << line; }
    void debugPrint(const QString &line) override { debug << line; }

    QStringList printed;
    QStringList debug;

private:
    ScopedService<ConsoleOutput> installed{*this};
};

} // namespace quillora::testing
