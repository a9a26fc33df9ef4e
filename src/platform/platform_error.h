#pragma once

#include <QString>

#include <stdexcept>

namespace quillora {

// The error type of our platform layer: a readable message that ends up on the debug console.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace quillora
