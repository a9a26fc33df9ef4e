#include "platform/url_opener.h"

#include "platform/console.h"
#include "platform/deferred.h"
#include "platform/windows/shell_open.h"

#include <QObject>

#include <thread>

namespace quillora {
namespace {

// Receives the shell's answer on the UI thread, where it was made, and hands it to the waiting
// launch. The worker only posts to it; it goes once the answer is in.
class AnswerPort final : public QObject {
public:
    Deferred<bool> answer;
};

// Opens addresses with the Windows shell. The shell may take its time (it can start a browser and
// wait on it), so it runs on a worker thread and the UI thread only waits for its answer.
class ShellUrlOpener final : public UrlOpener {
public:
    QCoro::Task<std::optional<bool>> launch(QString url) override {
        auto *port = new AnswerPort;
        auto answer = port->answer.future();
        std::thread([port, url] {
            unsigned long error = 0;
            const bool opened = platform::shellOpen(url.toStdWString(), &error);
            QMetaObject::invokeMethod(
                port,
                [port, url, opened, error] {
                    port->deleteLater();
                    if (!opened)
                        console::debugPrint(QStringLiteral("Could not open %1: the shell's open failed with error %2")
                                                .arg(url)
                                                .arg(error));
                    port->answer.resolve(opened);
                },
                Qt::QueuedConnection);
        }).detach();
        co_return co_await answer;
    }
};

} // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() { return std::make_unique<ShellUrlOpener>(); }

} // namespace quillora
