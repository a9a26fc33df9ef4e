#include "platform/activation_token.h"

#include <QtGlobal>

#include <algorithm>

namespace quillora {

bool isWellFormedActivationToken(const QByteArray &value) {
    return !value.isEmpty() && value.size() <= longestActivationToken &&
           std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

ActivationToken activationTokenFromEnvironment() {
    const auto wellFormed = [](const char *name) {
        QByteArray value = qgetenv(name);
        return isWellFormedActivationToken(value) ? value : QByteArray();
    };
    return {wellFormed("XDG_ACTIVATION_TOKEN"), wellFormed("DESKTOP_STARTUP_ID")};
}

} // namespace quillora
