#include "screens/top_bar_title.h"

#include "platform/background_job.h"
#include "screens/top_bar.h"
#include "toolkit/text_image.h"

#include <QApplication>

#include <memory>
#include <utility>
#include <vector>

namespace quillora::topbartitle {
namespace {

struct Made {
    QFont font;
    qreal ratio = 0;
    QImage image;
};

QImage draw(const QFont &font, qreal ratio) {
    return drawTextLine(QString::fromLatin1(TopBar::title), font, QColor::fromRgba(TopBar::titleColour),
                        TopBar::barHeight, ratio);
}

// A drawing started by preload(), not yet taken.
struct Pending {
    std::unique_ptr<BackgroundJob> job;
    std::shared_ptr<Made> made;
};

Pending &pending() {
    static Pending drawing;
    return drawing;
}

std::vector<Made> &made() {
    static std::vector<Made> images;
    return images;
}

} // namespace

void preload(qreal ratio) {
    if (pending().job || !made().empty())
        return;
    auto result = std::make_shared<Made>();
    result->ratio = ratio;
    // The family is asked for here: the application's font belongs to the UI thread. The worker
    // makes its own font from it rather than share one whose caches the UI thread also fills.
    pending().made = result;
    pending().job = std::make_unique<BackgroundJob>([result, family = QApplication::font().family()] {
        result->font = theme::font(TopBar::titleStyle, family);
        result->image = draw(result->font, result->ratio);
    });
}

void finishPreload() {
    if (pending().job)
        pending().job->wait();
}

QImage image(const QFont &font, qreal ratio) {
    if (pending().job) {
        pending().job->wait();
        made().push_back(std::move(*pending().made));
        pending() = Pending();
    }
    for (const Made &image : made())
        if (image.ratio == ratio && image.font == font)
            return image.image;
    made().push_back({font, ratio, draw(font, ratio)});
    return made().back().image;
}

} // namespace quillora::topbartitle
