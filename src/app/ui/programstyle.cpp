#include "app/ui/programstyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

namespace {

QColor mixed(const QColor &a, const QColor &b, double share) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share, a.greenF() + (b.greenF() - a.greenF()) * share,
                            a.blueF() + (b.blueF() - a.blueF()) * share);
}

} // namespace

ProgramStyle::ProgramStyle() : QProxyStyle() {
    m_markThumb = baseStyle() && baseStyle()->inherits("QFusionStyle");
}

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const {
    if (hint == SH_ItemView_ScrollMode)
        return QAbstractItemView::ScrollPerPixel;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control != CC_ScrollBar || !m_markThumb)
        return;
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (!bar || !(bar->subControls & SC_ScrollBarSlider))
        return;
    const QRect thumb = proxy()->subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (thumb.width() < 3 || thumb.height() < 3)
        return;
    const bool onThumb = bar->activeSubControls & SC_ScrollBarSlider;
    double share = 0.35;
    if (!(bar->state & State_Enabled))
        share = 0.22; // paler, but still the part that stands out
    else if (onThumb && (bar->state & State_Sunken))
        share = 0.55;
    else if (onThumb && (bar->state & State_MouseOver))
        share = 0.45;
    // The active colours also for a disabled bar: the disabled text colour
    // is near the window's, and its thumb would fade into the track.
    const QPalette &palette = bar->palette;
    const QColor fill = mixed(palette.color(QPalette::Active, QPalette::Window),
                              palette.color(QPalette::Active, QPalette::WindowText), share);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    // Inside the outline the style drew.
    painter->drawRect(thumb.adjusted(1, 1, -1, -1));
    painter->restore();
}

void useProgramStyle() {
    if (qobject_cast<ProgramStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new ProgramStyle);
}
