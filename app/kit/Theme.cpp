// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/Theme.h"

#include <QApplication>
#include <QStyleFactory>

#include <utility>

namespace velmora::Theme {

namespace {

// Turns the theme's colour constants into what Qt's widgets take: fonts, a palette and a style
// sheet. applyTo() installs all of them on the application, with label() as the default font. The
// style sheet is a template whose colour names in braces are replaced by hex values, so both it
// and the palette draw on the same constants.
QString rgb(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

} // namespace

QStringList fontFamilies() {
    return {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
}

// Five weights fold into two faces: semibold and bold ask for Bold, the other three for Normal. As
// a result labelStrong(), which asks for medium at 12 pixels, gets the same font as label().
QFont font(int pixelSize, Weight weight) {
    QFont result;
    result.setFamilies(fontFamilies());
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(pixelSize);
    const bool bold = weight == Weight::semibold || weight == Weight::bold;
    result.setWeight(bold ? QFont::Bold : QFont::Normal);
    return result;
}

QFont title() {
    // Built on the first call and not at program start, because a QFont needs the application
    // object to exist. Later calls return copies that share the same data.
    static const QFont made = font(13, Weight::semibold);
    return made;
}

QFont label() {
    static const QFont made = font(12, Weight::regular);
    return made;
}

QFont labelStrong() {
    static const QFont made = font(12, Weight::medium);
    return made;
}

QFont small() {
    static const QFont made = font(11, Weight::regular);
    return made;
}

QFont value() {
    // Noto Sans and DejaVu Sans both draw their digits on one advance by default.
    static const QFont made = font(12, Weight::regular);
    return made;
}

QPalette palette() {
    QPalette p;
    // Sets one role for the active, inactive and disabled groups at once, so a window that loses
    // focus keeps its colours.
    const auto both = [&p](QPalette::ColorRole role, const QColor& colour) {
        p.setColor(QPalette::All, role, colour);
    };
    both(QPalette::Window, panel);
    both(QPalette::WindowText, text);
    both(QPalette::Base, well);
    both(QPalette::AlternateBase, card);
    both(QPalette::Text, text);
    both(QPalette::PlaceholderText, tertiary);
    both(QPalette::Button, control);
    both(QPalette::ButtonText, text);
    both(QPalette::BrightText, onAccentContainer);
    both(QPalette::ToolTipBase, card);
    both(QPalette::ToolTipText, text);
    both(QPalette::Highlight, accentContainer);
    both(QPalette::HighlightedText, onAccentContainer);
    both(QPalette::Link, accent);
    both(QPalette::LinkVisited, accent);
    both(QPalette::Light, controlHover);
    both(QPalette::Midlight, control);
    both(QPalette::Mid, divider);
    both(QPalette::Dark, window);
    both(QPalette::Shadow, window);
    // Must come after the calls above: they write the disabled group too and would overwrite these
    // dimmer colours.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, tertiary);
    p.setColor(QPalette::Disabled, QPalette::Highlight, control);
    return p;
}

QString styleSheet() {
    QString sheet = QStringLiteral(R"(
QToolTip { color: {text}; background: {card}; border: 1px solid {divider}; padding: 4px 6px; }
QMenuBar { background: {panel}; color: {text}; border-bottom: 1px solid {divider}; }
QMenuBar::item { background: transparent; padding: 4px 10px; }
QMenuBar::item:selected, QMenuBar::item:pressed { background: {control}; border-radius: 4px; }
QMenu { background: {card}; color: {text}; border: 1px solid {divider}; padding: 4px 0; }
QMenu::item { padding: 5px 24px 5px 20px; }
QMenu::item:selected { background: {accentContainer}; color: {onAccentContainer}; }
QMenu::item:disabled { color: {tertiary}; }
QMenu::separator { height: 1px; background: {divider}; margin: 4px 0; }
QSplitter::handle { background: {divider}; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle { background: {controlHover}; border-radius: 4px; min-width: 24px; min-height: 24px; margin: 2px; }
QScrollBar::handle:hover { background: {outline}; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
)");
    // Each placeholder used in the sheet needs an entry here; one without an entry would stay in
    // the sheet as literal text.
    const std::pair<const char*, QColor> colours[] = {
        {"text", text},
        {"card", card},
        {"divider", divider},
        {"panel", panel},
        {"control", control},
        {"controlHover", controlHover},
        {"accentContainer", accentContainer},
        {"onAccentContainer", onAccentContainer},
        {"tertiary", tertiary},
        {"outline", outline},
    };
    // The closing brace is part of the search text, so {control} does not match the start of
    // {controlHover} and the order of entries is free. For example {panel}, which is 17, 19, 24,
    // becomes #111318.
    for (const auto& [name, colour] : colours)
        sheet.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), rgb(colour));
    return sheet;
}

void applyTo(QApplication& application) {
    // The application takes ownership of the new style object.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(palette());
    application.setFont(label());
    application.setStyleSheet(styleSheet());
}

} // namespace velmora::Theme
