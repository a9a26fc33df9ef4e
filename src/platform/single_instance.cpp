#include "platform/single_instance.h"

#include "platform/local_instance.h"
#include "platform/path_service.h"
#include "platform/platform_error.h"

#include "identity.h"

#include <QGuiApplication>

namespace quillora {
namespace {

class DesktopSingleInstance final : public SingleInstance {
public:
    std::unique_ptr<InstanceClaim> claim(const ActivationToken &token, ComeToFront comeToFront) override {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return std::make_unique<InstanceClaim>();
        PathService *paths = PathServiceSlot::current();
        if (!paths)
            return std::make_unique<InstanceClaim>();
        QString folder;
        try {
            folder = paths->temporaryDirectory();
        } catch (const PlatformError &) {
            // Without a private folder there is nowhere safe to meet: this start runs on its own.
            return std::make_unique<InstanceClaim>();
        }
        // Another product built from these sources shares the folder on Windows: its starts must
        // never hand over to this one's window.
        const QString key = QString::fromLatin1(identity::desktopId) + QLatin1Char('\n') + instanceSessionKey();
        return LocalInstance(folder, key).claim(token, std::move(comeToFront));
    }
};

} // namespace

std::unique_ptr<SingleInstance> makeDesktopSingleInstance() { return std::make_unique<DesktopSingleInstance>(); }

} // namespace quillora
