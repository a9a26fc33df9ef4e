#include "toolkit/theme.h"

#include <QApplication>
#include <QStyleFactory>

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

QFont font(const TextStyle &style) { return font(style, QApplication::font().family()); }

QFont font(const TextStyle &style, const QString &family) {
    QFont font(family);
    font.setPixelSize(style.pixelSize);
    font.setWeight(static_cast<QFont::Weight>(style.weight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

void applyLightTheme(QApplication &app) {
    // Fusion draws the same on every platform and follows our palette rather than the system's
    // colour scheme, so a dark desktop still gets the light theme.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(fusion);
    app.setPalette(lightPalette());
}

} // namespace quillora::theme
