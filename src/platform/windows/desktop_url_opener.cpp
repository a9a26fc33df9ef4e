#include "platform/url_opener.h"

#include "platform/console.h"
#include "platform/deferred.h"
#include "platform/platform_error.h"
#include "platform/windows/shell_open.h"
#include "platform/windows/shell_url_opener.h"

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
// application has gone finds no port and drops its answer; the launch still waiting is told so.
class AnswerPort final : public QObject {
public:
    AnswerPort(QObject *parent, QString address)
        : QObject(parent), url(std::move(address)), link(std::make_shared<PortLink>()) {
        link->port = this;
    }
    ~AnswerPort() override {
        {
            const std::lock_guard guard(link->lock);
            link->port = nullptr;
        }
        answer.reject(std::make_exception_ptr(
            PlatformError(QStringLiteral("the application ended before the shell answered for %1").arg(url))));
    }

    const QString url;
    Deferred<bool> answer;
    const std::shared_ptr<PortLink> link;
};

// Opens addresses with the Windows shell. The shell may take its time (it can start a browser and
// wait on it), so it runs on a worker thread and the UI thread only waits for its answer. The
// worker is a QThread: see platform/background_job.h on why not a std::thread. It is never
// waited for: the application exits without it when the shell is slow.
class ShellUrlOpener final : public UrlOpener {
public:
    explicit ShellUrlOpener(ShellOpenFunction shellOpen) : shell(std::move(shellOpen)) {}

    QCoro::Task<std::optional<bool>> launch(QString url) override {
        auto *port = new AnswerPort(QCoreApplication::instance(), url);
        auto answer = port->answer.future();
        QThread *worker = QThread::create([link = port->link, shell = shell, url] {
            unsigned long error = 0;
            const bool opened = shell(url.toStdWString(), &error);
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

private:
    const ShellOpenFunction shell;
};

} // namespace

std::unique_ptr<UrlOpener> makeShellUrlOpener(ShellOpenFunction shell) {
    return std::make_unique<ShellUrlOpener>(std::move(shell));
}

std::unique_ptr<UrlOpener> makeDesktopUrlOpener() {
    return makeShellUrlOpener([](const std::wstring &url, unsigned long *error) { return shellOpen(url, error); });
}

} // namespace quillora
