#include "DesktopLook.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QProxyStyle>

#include <algorithm>
#include <initializer_list>

namespace {

// What WCAG asks of a focus indicator and of the marks of a control.
constexpr double Seen = 3.0;

// The fifth root of x in [0, 1], by Newton's method from 1. The one
// fractional power below is worked out by hand: calling the maths library's
// pow() for it alone cost the start a quarter of a MiB of peak memory
// (docs/performance.md).
double fifthRoot(double x)
{
    if (x <= 0)
        return 0;
    double root = 1;
    for (int i = 0; i < 40; ++i) {
        const double fourth = root * root * root * root;
        root -= (fourth * root - x) / (5 * fourth);
    }
    return root;
}

double luminance(const QColor &colour)
{
    // sRGB's curve: ((v + 0.055) / 1.055) to the power 2.4 = t² · (t²)^(1/5).
    const auto linear = [](double v) {
        if (v <= 0.04045)
            return v / 12.92;
        const double t = (v + 0.055) / 1.055;
        return t * t * fifthRoot(t * t);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF())
           + 0.0722 * linear(rgb.blueF());
}

// Darker than the grey that stands as far from black as from white.
bool isDark(const QColor &colour)
{
    return luminance(colour) < 0.18;
}

// The colour with its HSL lightness moved by `by`, within 0 to 255.
QColor shifted(const QColor &colour, int by)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(),
                           std::clamp(hsl.lightness() + by, 0, 255), hsl.alpha());
}

// The shades of a highlight that the styles draw the focus in: the
// highlight itself (Breeze), and Fusion's outline, a fifth darker but no
// lighter than 160 of 255.
bool focusSeen(const QColor &highlight, std::initializer_list<QColor> behind)
{
    QColor outline = highlight.darker(125);
    if (outline.value() > 160)
        outline.setHsl(outline.hslHue(), outline.hslSaturation(), 160);
    for (const QColor &shade : {highlight, outline})
        for (const QColor &colour : behind)
            if (contrastRatio(shade, colour) < Seen)
                return false;
    return true;
}

void mendFocus(QPalette &palette, QPalette::ColorGroup group)
{
    const QColor face = palette.color(group, QPalette::Button);
    const QColor window = palette.color(group, QPalette::Window);
    QColor highlight = palette.color(group, QPalette::Highlight);
    if (focusSeen(highlight, {face, window}))
        return;
    const int step = isDark(face) ? 4 : -4;
    for (int i = 0; i < 64 && !focusSeen(highlight, {face, window}); ++i)
        highlight = shifted(highlight, step);
    palette.setColor(group, QPalette::Highlight, highlight);
    const QColor text = isDark(highlight) ? Qt::white : Qt::black;
    palette.setColor(group, QPalette::HighlightedText, text);
}

class DesktopLook : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    using QProxyStyle::polish;

    // Qt calls this with each palette it makes for the application from
    // the platform theme, before the widgets get it.
    void polish(QPalette &palette) override
    {
        QProxyStyle::polish(palette);
        // Fusion's own palette is dark when the platform theme says the
        // desktop's colour scheme is dark (Qt 6.5 and later).
        if (baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
            const QPalette fusion = baseStyle()->standardPalette();
            if (isDark(fusion.color(QPalette::Window)) && !isDark(palette.color(QPalette::Window)))
                palette = fusion;
        }
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            mendFocus(palette, group);
    }
};

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QPalette raisedEdgePalette(const QPalette &panel, const QColor &outside)
{
    QColor light = panel.color(QPalette::Light);
    QColor dark = panel.color(QPalette::Dark);
    for (const QColor &beside : {panel.color(QPalette::Window), outside}) {
        // Against a light neighbour the shadow deepens, against a dark one
        // the lit side brightens.
        for (int i = 0; i < 64 && std::max(contrastRatio(light, beside), contrastRatio(dark, beside)) < Seen;
             ++i) {
            if (isDark(beside))
                light = shifted(light, 8);
            else
                dark = shifted(dark, -8);
        }
    }
    QPalette edge = panel;
    edge.setColor(QPalette::Light, light);
    edge.setColor(QPalette::Dark, dark);
    return edge;
}

void useDesktopLook(QApplication &application)
{
    // Beneath, the style Qt picked: the desktop's, or the one the user
    // asked for (QT_STYLE_OVERRIDE, -style). It becomes the proxy's, which
    // the application owns.
    application.setStyle(new DesktopLook(QApplication::style()));
    // A control with a style sheet, as the buttons have for their face,
    // otherwise keeps the palette it had when it was polished, and stays
    // light when the desktop turns dark while the program runs.
    QApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
}
