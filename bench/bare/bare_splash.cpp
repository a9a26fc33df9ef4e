// Splash baseline: a bare Qt window turning the same logo over a gradient while Qt Multimedia plays
// the same sound, then showing the logo above a plain push button. Usage:
//   bare_splash sound|splash|still|hidden|memory

#include "bare_window.h"

#include "app/window_placement.h"

#include "probe.h"
#include "scenarios.h"

#include <QApplication>
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPushButton>
#include <QVariantAnimation>

namespace {

constexpr int logoBox = 150;
constexpr int logoRoom = 214;

// The logo turned about its centre; it repaints its whole rectangle on every frame.
class TurningLogo final : public QWidget {
public:
    TurningLogo(QPixmap logo, QWidget *parent) : QWidget(parent), logo(std::move(logo)) {
        setFixedSize(logoRoom, logoRoom);
    }
    void setAngle(double degrees) {
        angle = degrees;
        update();
    }
    double currentAngle() const { return angle; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(angle);
        painter.drawPixmap(QPointF(-logo.width() / 2.0, -logo.height() / 2.0), logo);
    }

private:
    QPixmap logo;
    double angle = 0.0;
};

class BareSplash final : public bench::Subject {
public:
    BareSplash() {
        const QImage image(QStringLiteral(BENCH_ASSETS_DIR "/Logo.png"));
        turning = new TurningLogo(
            QPixmap::fromImage(image.scaled(logoBox, logoBox, Qt::KeepAspectRatio, Qt::SmoothTransformation)), &page);
        turn.setStartValue(0.0);
        turn.setEndValue(360.0);
        turn.setDuration(4000);
        turn.setLoopCount(-1);
        connect(&turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            turning->setAngle(value.toDouble());
            emit ticked();
        });
        player.setAudioOutput(&output);
        player.setSource(QUrl::fromLocalFile(QStringLiteral(BENCH_ASSETS_DIR "/corporate.mp3")));
        connect(&player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
            if (state == QMediaPlayer::PlayingState && !playingSeen) {
                playingSeen = true;
                emit playing();
            }
        });
        connect(&player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                endSplash();
        });
        // Like the application, the turn and the sound start once the first frame is up.
        new bench::FirstPaintWatch([this](QObject *watched) { return watched == &page; },
                                   [this] {
                                       emit firstFrame();
                                       turn.start();
                                       player.play();
                                   },
                                   this);
    }

    void show() {
        quillora::showPlaced(&page);
        turning->move((page.width() - logoRoom) / 2, (page.height() - logoRoom) / 2);
    }

    QWidget *window() const override { return const_cast<bare::GradientWindow *>(&page); }
    QWidget *turningWidget() const override { return turning; }
    double turns() const override { return turning->currentAngle() / 360.0; }
    bool animating() const override { return turn.state() == QAbstractAnimation::Running; }
    QList<QObject *> extraRoots() const override {
        return {const_cast<QVariantAnimation *>(&turn), const_cast<QMediaPlayer *>(&player)};
    }

private:
    void endSplash() {
        turn.stop();
        turning->setAngle(0.0);
        player.stop();
        auto *button = new QPushButton(QStringLiteral("Click to Enter"), &page);
        button->adjustSize();
        const int top = (page.height() - logoRoom - 20 - button->height()) / 2;
        turning->move((page.width() - logoRoom) / 2, top);
        button->move((page.width() - button->width()) / 2, top + logoRoom + 20);
        button->show();
        emit splashEnded();
        new bench::FirstPaintWatch([button](QObject *watched) { return watched == button; }, [this] { emit ready(); },
                                   this);
    }

    bare::GradientWindow page;
    TurningLogo *turning = nullptr;
    QVariantAnimation turn;
    QMediaPlayer player;
    QAudioOutput output;
    bool playingSeen = false;
};

} // namespace

int main(int argc, char **argv) {
    bench::report("main_ns", static_cast<double>(bench::monotonicNs()));
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    BareSplash splash;
    if (argc < 2 || !bench::measure(QString::fromLocal8Bit(argv[1]), &splash)) {
        bench::report("error", QStringLiteral("usage: bare_splash sound|splash|still|hidden|memory"));
        return 2;
    }
    splash.show();
    return QApplication::exec();
}
