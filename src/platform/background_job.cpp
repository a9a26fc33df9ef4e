#include "platform/background_job.h"

#include <QThread>

namespace quillora::platform {

BackgroundJob::BackgroundJob(std::function<void()> work) : thread(QThread::create(std::move(work))) { thread->start(); }

BackgroundJob::~BackgroundJob() { wait(); }

void BackgroundJob::wait() { thread->wait(); }

} // namespace quillora::platform
