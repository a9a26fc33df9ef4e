#pragma once

#include "platform/console.h"

#include <QStringList>

namespace quillora::testing {

// Collects what the plain print and the debug print write, for its lifetime.
class ConsoleCapture {
public:
    ConsoleCapture() {
        console::setPrint([this](const QString &line) { printed << line; });
        console::setDebugPrint([this](const QString &line) { debug << line; });
    }
    ~ConsoleCapture() {
        console::setPrint({});
        console::setDebugPrint({});
    }
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    QStringList printed;
    QStringList debug;
};

} // namespace quillora::testing
