#include "platform/url_opener.h"

#include "platform/console.h"
#include "platform/deferred.h"
#include "platform/windows/shell_open.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <memory>
#include <mutex>

namespace quillora {
namespace {

class AnswerPort;

// What the shell's worker shares with the UI thread: the port to post its answer to, for as long
// as the port exists. The port clears it under the lock when it goes, so the worker never posts
// to a port that is gone, however late the shell answers.
struct PortLink {
    std::mutex lock;
    AnswerPort *port = nullptr;
};

// Receives the shell's answer on the UI thread and hands it to the waiting launch. It belongs to
// the application object, so a shell that answers only after the window has closed and the
// application has gone finds no port and drops its answer.
class AnswerPort final : public QObject {
public:
    explicit AnswerPort(QObject *parent) : QObject(parent), link(std::make_shared<PortLink>()) { link->port = this; }
    ~AnswerPort() override {
        const std::lock_guard guard(link->lock);
        link->port = nullptr;
    }

    Deferred<bool> answer;
    const std::shared_ptr<PortLink> link;
};

// Opens addresses with the Windows shell. The shell may take its time (it can start a browser and
// wait on it), so it runs on a worker thread and the UI thread only waits for its answer. The
// worker is a QThread: see platform/background_job.h on why not a std::thread. It is never
// waited for: the application exits without it when the shell is slow.
class ShellUrlOpener final : public UrlOpener {
public:
    QCoro::Task<std::optional<bool>> launch(QString url) override {
        auto *port = new AnswerPort(QCoreApplication::instance());
        auto answer = port->answer.future();
        QThread *worker = QThread::create([link = port->link, url] {
            unsigned long error = 0;
            const bool opened = platform::shellOpen(url.toStdWString(), &error);
            const std::lock_guard guard(link->lock);
            if (!link->port)
                return;
            AnswerPort *port = link->port;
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
        });
        QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
        worker->start();
        co_return co_await answer;
    }
};

} // namespace

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() { return std::make_unique<ShellUrlOpener>(); }

} // namespace quillora
