/*
 * Builds two complete QPalettes, a dark grey one and a black high-contrast one. Each function
 * first gives QPalette's nine-colour constructor its base roles, then sets the roles that
 * constructor leaves derived or at their defaults. Each ends with SetDisabled, which gives the
 * text roles of the Disabled group one colour, and then sets a separate disabled Highlight. The
 * two functions share no state and can be called in any order.
 */
#include "app/desktop_palettes.h"

namespace q720 {

namespace {

// Only the Disabled group's five text roles change; the Active and Inactive colours set before
// stay as they are.
void SetDisabled(QPalette& palette, const QColor& text) {
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::HighlightedText, QPalette::PlaceholderText})
        palette.setColor(QPalette::Disabled, role, text);
}

} // namespace

QPalette DarkDesktopPalette() {
    // The dark Fusion palette that desktops and programs commonly set.
    const QColor window(0x35, 0x35, 0x35);
    // The constructor takes, in order, window text, button, light, dark, mid, text, bright text,
    // base and window; the three bevel shades are derived from the window grey.
    QPalette palette(Qt::white, window, window.lighter(150), window.darker(200), window.darker(150),
                     Qt::white, Qt::white, QColor(0x2a, 0x2a, 0x2a), window);
    palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::ToolTipBase, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    // Replaces the white that the constructor gave to bright text.
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::LinkVisited, QColor(0x8a, 0x6d, 0xd8));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
    SetDisabled(palette, QColor(0x7f, 0x7f, 0x7f));
    // SetDisabled leaves Highlight alone, so this line must come after it to give disabled
    // selections their own grey.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x50, 0x50, 0x50));
    return palette;
}

QPalette HighContrastPalette() {
    // As a high-contrast black theme sets it: white text and lines on black, a cyan selection,
    // yellow links and green for what is disabled.
    QPalette palette(Qt::white, Qt::black, Qt::white, Qt::white, QColor(0xc0, 0xc0, 0xc0),
                     Qt::white, Qt::yellow, Qt::black, Qt::black);
    palette.setColor(QPalette::AlternateBase, Qt::black);
    palette.setColor(QPalette::ToolTipBase, Qt::black);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Link, Qt::yellow);
    palette.setColor(QPalette::LinkVisited, Qt::yellow);
    palette.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0xc0, 0xc0, 0xc0));
    SetDisabled(palette, QColor(0x3f, 0xf2, 0x3f));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x3f, 0xf2, 0x3f));
    return palette;
}

} // namespace q720
