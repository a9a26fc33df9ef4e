#pragma once

#include "platform/frame_ticker.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// Shows one screen: keeps its state object, installs each page that build() returns (the old one
// is discarded whole), tells the state when frames have been drawn, and runs the state's ticker
// only while the window can be seen.
class ScreenHost : public QWidget {
    Q_OBJECT
public:
    explicit ScreenHost(std::unique_ptr<ScreenState> state, QWidget *parent = nullptr);
    ~ScreenHost() override;

    ScreenState *state() const { return screenState.get(); }
    QWidget *page() const { return currentPage.data(); }
    // Takes the screen out of the view tree: the state's dispose() runs and it stays unmounted.
    void unmount();
    // Whether the window can be seen: shown, not minimised and exposed. The host keeps it up to
    // date from the window's events; before the window is first shown it counts as visible.
    bool windowVisible() const { return windowIsVisible; }
    // Whether the desktop asks for no animations (desktopAnimationsOff), asked for when the state
    // makes its ticker and known once the answer has come (whenDesktopAnimationsOffKnown: it may
    // come after the first frame). Until it has, and for good when it says so, the ticker does not
    // run: what it drives stays where it is, and nothing else changes.
    std::optional<bool> animationsOff() const { return noAnimations; }

signals:
    // A page from build() is in place: the benchmarks use it to see the splash end.
    void pageBuilt(QWidget *page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class ScreenState;
    void rebuild();
    void scheduleRebuild();
    void runPostFrameCallbacks();
    void updateWindowVisible();
    // Every input that decides whether the ticker runs meets here: windowVisible, and beside it
    // (never overwriting it) the desktop's "no animations" setting.
    bool tickerRuns() const;
    void applyTickerState();
    void tickerMade();

    std::unique_ptr<ScreenState> screenState;
    QPointer<QWidget> currentPage;
    std::vector<std::function<void()>> postFrameCallbacks;
    bool rebuildScheduled = false;
    bool postFrameScheduled = false;
    bool windowFilterInstalled = false;
    bool windowIsVisible = true;
    bool motionAsked = false;
    std::optional<bool> noAnimations;
};

} // namespace quillora
