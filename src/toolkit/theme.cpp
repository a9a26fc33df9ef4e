#include "toolkit/theme.h"

#include <QApplication>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>

namespace quillora::theme {

QPalette lightPalette() {
    const QColor white(pageBackground);
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, white);
        palette.setColor(group, QPalette::Base, white);
        palette.setColor(group, QPalette::AlternateBase, QColor(teal::shade50));
        palette.setColor(group, QPalette::WindowText, QColor(0, 0, 0, 0xDD)); // black at 87 %
        palette.setColor(group, QPalette::Text, QColor(0, 0, 0, 0xDD));
        palette.setColor(group, QPalette::Button, QColor(primary));
        palette.setColor(group, QPalette::ButtonText, white);
        palette.setColor(group, QPalette::Highlight, QColor(primary));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, QColor(teal::shade700));
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF616161));
        palette.setColor(group, QPalette::ToolTipText, white);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0, 0, 0, 0x99));
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0, 0, 0, 0x61));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0, 0, 0, 0x61));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 0, 0, 0x61));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0, 0, 0, 0x1F));
    return palette;
}

QFont font(const TextStyle &style) { return font(style, QApplication::font().family(), look().textScale); }

QFont font(const TextStyle &style, const QString &family, double textScale) {
    QFont font(family);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.pixelSize * textScale))));
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * textScale);
    return font;
}

namespace {
Look &currentLook() {
    static Look current;
    return current;
}

double relativeLuminance(QColor colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}
} // namespace

const Look &look() { return currentLook(); }

void setLook(Look look) { currentLook() = std::move(look); }

double contrastRatio(QColor a, QColor b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette contrastPalette(const QPalette &platform) {
    if (contrastRatio(platform.color(QPalette::Active, QPalette::Window),
                      platform.color(QPalette::Active, QPalette::WindowText)) >= 7.0)
        return platform;
    QPalette palette;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                                QPalette::ToolTipBase, QPalette::HighlightedText})
            palette.setColor(group, role, white);
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Highlight,
                                QPalette::ToolTipText, QPalette::PlaceholderText, QPalette::Link})
            palette.setColor(group, role, black);
    }
    return palette;
}

void applyLightTheme(QApplication &app) {
    // Fusion draws the same on every platform and follows our palette rather than the system's
    // colour scheme, so a dark desktop still gets the light theme.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setPalette(lightPalette());
}

void applyTheme(QApplication &app, const DesktopLook &desktop) {
    Look made;
    made.textScale = desktop.textScale;
    if (!desktop.highContrast) {
        applyLightTheme(app);
        setLook(std::move(made));
        return;
    }
    // The platform's own colours: a palette that sets no colour of its own takes each from the
    // platform (a palette set before, such as the light theme, would otherwise be read back).
    app.setPalette(QPalette());
    made.contrast = contrastPalette(QGuiApplication::palette());
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setPalette(*made.contrast);
    setLook(std::move(made));
}

} // namespace quillora::theme
