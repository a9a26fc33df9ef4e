#include "screens/top_bar_title.h"

#include "platform/background_job.h"
#include "screens/top_bar.h"
#include "toolkit/text_image.h"

#include <QApplication>

#include <utility>
#include <vector>

namespace quillora::topbartitle {
namespace {

struct Made {
    QFont font;
    QRgb colour = 0;
    qreal ratio = 0;
    QImage image;
};

QImage draw(const QFont &font, QRgb colour, qreal ratio) {
    return drawTextLine(QString::fromLatin1(TopBar::title), font, QColor::fromRgba(colour), TopBar::barHeight, ratio);
}

// A drawing started by preload(), not yet taken.
WorkerValue<Made> &pending() {
    static WorkerValue<Made> drawing;
    return drawing;
}

std::vector<Made> &made() {
    static std::vector<Made> images;
    return images;
}

} // namespace

void preload(qreal ratio) {
    if (pending().pending() || !made().empty())
        return;
    // The family is asked for here: the application's font belongs to the UI thread. The worker
    // makes its own font from it rather than share one whose caches the UI thread also fills.
    pending() = WorkerValue<Made>([ratio, family = QApplication::font().family()] {
        Made result;
        // As the design has it: a desktop that asks for other colours or sizes is known only
        // later, and its title is drawn then.
        result.ratio = ratio;
        result.colour = TopBar::titleColour;
        result.font = theme::font(TopBar::titleStyle, family);
        result.image = draw(result.font, result.colour, ratio);
        return result;
    });
}

void finishPreload() { pending().wait(); }

QImage image(const QFont &font, QColor colour, qreal ratio) {
    if (pending().pending())
        made().push_back(pending().take());
    for (const Made &image : made())
        if (image.ratio == ratio && image.font == font && image.colour == colour.rgba())
            return image.image;
    made().push_back({font, colour.rgba(), ratio, draw(font, colour.rgba(), ratio)});
    return made().back().image;
}

} // namespace quillora::topbartitle
