#include "platform/background_job.h"

#include <QThread>

namespace quillora {

BackgroundJob::BackgroundJob(std::function<void()> work) : thread(QThread::create(std::move(work))) { thread->start(); }

BackgroundJob::~BackgroundJob() { wait(); }

void BackgroundJob::wait() { thread->wait(); }

} // namespace quillora
