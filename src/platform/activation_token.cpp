#include "platform/activation_token.h"

#include <QtGlobal>

#include <algorithm>

namespace quillora {

bool isWellFormedActivationToken(const QByteArray &value) {
    return !value.isEmpty() && value.size() <= longestActivationToken &&
           std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

ActivationToken activationTokenFromEnvironment() {
    const std::pair<ActivationToken::Kind, const char *> sources[] = {
        {ActivationToken::Kind::xdgActivation, "XDG_ACTIVATION_TOKEN"},
        {ActivationToken::Kind::startupId, "DESKTOP_STARTUP_ID"},
    };
    for (const auto &[kind, name] : sources) {
        const QByteArray value = qgetenv(name);
        if (isWellFormedActivationToken(value))
            return {kind, value};
    }
    return {};
}

} // namespace quillora
