#pragma once

#include "platform/screen_reader_announcer.h"

#include <QPointer>
#include <QStringList>
#include <QWindow>

namespace quillora::testing {

// A screen reader that writes down what the launcher has it announce, and for which window.
// Installed in the announcer's slot for its lifetime.
class FakeScreenReader final : public ScreenReaderAnnouncer {
public:
    void announce(QWindow *window, const QString &text) override {
        heard << text;
        windows << window;
    }

    QStringList heard;
    QList<QPointer<QWindow>> windows;

private:
    ScopedService<ScreenReaderAnnouncer> installed{*this};
};

} // namespace quillora::testing
