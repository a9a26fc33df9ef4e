#pragma once

#include <QObject>

#include <functional>

namespace quillora {

// Runs callback on the event loop once the application has painted its first frame, or soon when
// it already has; never if context is destroyed first. Start-up work that the first frame does not
// need waits here, so that the window shows as early as it can.
void afterFirstFrame(QObject *context, std::function<void()> callback);

} // namespace quillora
