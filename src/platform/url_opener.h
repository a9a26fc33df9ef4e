#pragma once

#include "platform/service_slot.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace quillora {

// Hands an address to the operating system to open outside the application.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // true: handed over for opening; false: not opened; no value: the platform side said nothing.
    // Throws PlatformError when the platform side reports a failure of its own.
    virtual QCoro::Task<std::optional<bool>> launch(QString url) = 0;
};

using UrlOpenerSlot = ServiceSlot<UrlOpener>;

// Opens url through the registered opener. Throws PlatformError when no opener is registered or
// the opener answers without a value.
QCoro::Task<bool> openUrl(QString url);

// The desktop implementation: xdg-open on Linux, ShellExecuteExW on Windows.
std::unique_ptr<UrlOpener> makeDesktopUrlOpener();

} // namespace quillora
