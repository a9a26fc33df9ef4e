// A broken logo file never breaks the page: a plain mark stands in, the console says why once,
// and a file that declares a giant image does not get to allocate it.

#include "screens/home_page.h"
#include "screens/logo_image.h"
#include "support/console_capture.h"
#include "support/page_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace quillora;
using namespace quillora::testing;

namespace {

qint64 peakResidentKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// PNG's CRC-32 (the ISO-HDLC polynomial), enough to make chunks that decoders accept.
quint32 crc32(const QByteArray &bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<quint8>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const char *type, const QByteArray &data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(body), crc.data());
    return out + crc;
}

// A valid PNG header that declares width x height RGBA pixels, followed by almost no data.
QByteArray declaredPng(quint32 width, quint32 height) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, '\0')) +
           chunk("IEND", {});
}

} // namespace

class LogoFaultsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void cleanup() { forgetDecodedLogo(); }

    void brokenLogos_data() {
        QTest::addColumn<QByteArray>("bytes");
        QFile real(":/assets/Logo.png");
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray png = real.readAll();
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("truncated") << png.left(png.size() / 4);
        QTest::newRow("not a PNG") << QByteArray("GIF89a? no, just text\n").repeated(50);
        QTest::newRow("declares 20000x20000") << declaredPng(20000, 20000);
    }

    void brokenLogos() {
        QFETCH(QByteArray, bytes);
        const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".png");
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        ConsoleCapture console;
        const qint64 before = peakResidentKb();
        LogoSourceOverride source(path);

        QVERIFY(logo::isPlaceholder());
        QCOMPARE(logo::displaySize(), QSizeF(150, 150));
        QVERIFY(!logo::pixmap(2.0).isNull());
        // The page still builds in both faces around the stand-in.
        for (bool ready : {false, true}) {
            HomePageModel model;
            model.showButton = ready;
            auto page = buildHomePage(model);
            page->resize(800, 600);
            QVERIFY(!page->grab().isNull());
        }
        QCOMPARE(console.debug.size(), 1);
        QVERIFY2(console.debug.first().contains(path), qPrintable(console.debug.first()));
        const qint64 grownKb = peakResidentKb() - before;
        QVERIFY2(grownKb < 100 * 1024, qPrintable(QStringLiteral("peak grew by %1 KB").arg(grownKb)));
    }
};

QTEST_MAIN(LogoFaultsTest)
#include "tst_logo_faults.moc"
