#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QResizeEvent>
#include <QWidget>

namespace quillora {

// For widgets whose look is made ahead of painting: prerender() runs whenever the size or the
// device pixel ratio changes, and paintEvent() only draws what it made. Gradients, shadows and
// scaled images are therefore made once per size and ratio, never once per paint.
template <typename Base> class Prerendered : public Base {
public:
    using Base::Base;

protected:
    // Makes everything paintEvent() needs for the current size at ratio device pixels per
    // logical pixel.
    virtual void prerender(qreal ratio) = 0;

    // Called at the start of paintEvent(). A change of pixel ratio that came without an event
    // (some platforms only repaint) is noticed here: this paint uses the previous look, scaled by
    // the painter, and the new one is made right after it, outside the paint.
    void checkPrerendered() {
        if (!isStale() || refreshQueued)
            return;
        refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshQueued = false;
                if (isStale())
                    refresh();
            },
            Qt::QueuedConnection);
    }

    void resizeEvent(QResizeEvent *event) override {
        Base::resizeEvent(event);
        refresh();
    }

    bool event(QEvent *event) override {
        // A move to a screen of another pixel ratio, or the first show on a screen other than
        // the one the widget was sized for.
        if ((event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show) && isStale())
            refresh();
        return Base::event(event);
    }

    // Makes the look again now, e.g. when something it shows has changed.
    void refresh() {
        madeFor = this->size();
        madeAt = this->devicePixelRatioF();
        prerender(madeAt);
        this->update();
    }

private:
    bool isStale() const { return madeFor != this->size() || madeAt != this->devicePixelRatioF(); }

    QSize madeFor{-1, -1};
    qreal madeAt = 0.0;
    bool refreshQueued = false;
};

} // namespace quillora
