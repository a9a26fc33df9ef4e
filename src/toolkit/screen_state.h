#pragma once

#include "platform/frame_ticker.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quillora {

class ScreenHost;

// The state object of a screen: it owns what changes, and its build() describes the whole page
// anew from that state. The host calls the lifecycle hooks: initState() once when attached,
// build() first and after each setState(), dispose() once when the screen leaves for good.
class ScreenState : public QObject {
    Q_OBJECT
public:
    ScreenState();
    ~ScreenState() override;

    bool mounted() const { return host != nullptr; }
    // Where this screen sits in the view tree while mounted; nullptr afterwards.
    QWidget *context() const;

    // Runs change now, then has the page rebuilt before the next frame.
    void setState(const std::function<void()> &change);
    // Runs callback once, after the next frame has been drawn.
    void addPostFrameCallback(std::function<void()> callback);

    // Hands out this state's one frame ticker. The host pauses it while its window cannot be seen
    // (ScreenHost::windowVisible) and resumes it from where it was; the state has no say in that.
    std::unique_ptr<FrameTicker> createTicker();

protected:
    virtual void initState() {}
    virtual std::unique_ptr<QWidget> build() = 0;
    virtual void dispose() {}

private:
    friend class ScreenHost;
    ScreenHost *host = nullptr;
    QPointer<FrameTicker> ticker;
};

} // namespace quillora
