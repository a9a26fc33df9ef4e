#pragma once

#include "screens/logo_image.h"
#include "support/paint_recorder.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTemporaryDir>
#include <QVector>

class QWidget;

namespace quillora::testing {

// Points the page's logo at another source for its lifetime (an empty key: the bundled asset,
// decoded anew), then back at the bundled asset.
class LogoSourceOverride final : public logo::Source {
public:
    explicit LogoSourceOverride(QString key) : source(std::move(key)) {}
    QString key() const override { return source; }

private:
    QString source;
    ScopedService<logo::Source> installed{*this};
};

// Makes the next use of the logo decode the bundled asset anew, as a fresh process would.
inline void forgetDecodedLogo() { LogoSourceOverride bundled{QString()}; }

// Logo files made for a test, in a folder that goes with the object.
class TestLogos {
public:
    // 150 x 150, transparent but for a red dot whose centre lies markerOffset above the centre.
    static constexpr int markerOffset = 55;
    QString marked();
    // 600 x 600, opaque black and white squares of 2 pixels: fine detail that only a drawing
    // from the full source keeps at a pixel ratio of 2.
    QString checkered();
    // Bytes that no image reader accepts, under a .png name.
    QString corrupt();
    // A path where there is no file.
    QString missing() const;

private:
    QTemporaryDir dir;
};

// The colour at a logical point of a grab made at any pixel ratio.
QColor sample(const QImage &grab, QPointF logical);
// Largest difference of one channel.
int channelDistance(QColor a, QColor b);
QColor mix(QColor from, QColor to, double t);
// The centre of the red marker's pixels inside logical area, in logical coordinates; (-1, -1)
// when no pixel is red.
QPointF markerCentre(const QImage &grab, QRectF logical);

} // namespace quillora::testing
