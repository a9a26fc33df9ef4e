#pragma once

#include "toolkit/screen_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillora {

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
