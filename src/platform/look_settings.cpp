#include "platform/look_settings.h"

#include "platform/background_job.h"
#include "platform/uncaught_errors.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillora {

double boundedTextScale(double factor) {
    if (!std::isfinite(factor) || factor <= 0)
        return 1.0;
    return std::clamp(factor, smallestTextScale, largestTextScale);
}

class DesktopLookPreload::Private {
public:
    explicit Private(const LookSettings *settings)
        : reading([settings] {
              DesktopLook look;
              try {
                  if (settings)
                      look = settings->read();
              } catch (...) {
                  // Nothing may escape a worker; settings that cannot be read leave the design's look.
                  reportUncaughtError(std::current_exception());
                  look = DesktopLook();
              }
              look.textScale = boundedTextScale(look.textScale);
              return look;
          }) {}

    WorkerValue<DesktopLook> reading;
    std::optional<DesktopLook> known;
};

DesktopLookPreload::DesktopLookPreload() : d(std::make_unique<Private>(LookSettingsSlot::current())) {}

DesktopLookPreload::~DesktopLookPreload() = default;

DesktopLook DesktopLookPreload::answer() {
    if (!d->known)
        d->known = d->reading.take();
    return *d->known;
}

} // namespace quillora
