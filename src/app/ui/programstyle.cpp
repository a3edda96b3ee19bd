#include "app/ui/programstyle.h"

#include "app/ui/imagefileicon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>

namespace {

QColor mixed(const QColor &a, const QColor &b, double share) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * share, a.greenF() + (b.greenF() - a.greenF()) * share,
                            a.blueF() + (b.blueF() - a.blueF()) * share);
}

// A standard icon of a style, asked of it when first drawn or measured.
class DeferredStandardIcon final : public QIconEngine {
public:
    DeferredStandardIcon(QStyle *style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }
    void virtual_hook(int id, void *data) override {
        switch (id) {
        case QIconEngine::IsNullHook:
            // Only known once read: asking must not read it.
            *static_cast<bool *>(data) = m_read ? m_icon.isNull() : false;
            return;
        case QIconEngine::ScaledPixmapHook: {
            auto *arg = static_cast<QIconEngine::ScaledPixmapArgument *>(data);
            arg->pixmap = icon().pixmap(arg->size / arg->scale, arg->mode, arg->state);
            return;
        }
        default:
            QIconEngine::virtual_hook(id, data);
        }
    }

private:
    const QIcon &icon() const {
        if (!m_read) {
            m_read = true;
            if (m_style) {
                QStyleOption option;
                option.direction = m_direction;
                m_icon = m_style->standardIcon(m_which, &option);
            }
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    mutable bool m_read = false;
    mutable QIcon m_icon;
};

// The common styles' file icon when no icon theme gives one: Qt's own
// pictures, which the style adds by file name, and so offers each to every
// image plugin first, loading them all (the manager's file list asks for it
// at start). Read here as the PNG they are; null if Qt holds them no more.
QIcon commonStyleFileIcon(const QStyle *base) {
    if (!base->inherits("QCommonStyle") || (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()))
        return QIcon();
    QStringList paths;
    for (const int size : {16, 32, 128})
        paths << QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-%1.png").arg(size);
    return imageFilesIcon(paths);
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

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                 const QWidget *widget) const {
    QStyle *base = baseStyle();
    if (base && standardIcon == SP_FileIcon) {
        const QIcon icon = commonStyleFileIcon(base);
        if (!icon.isNull())
            return icon;
    }
    // The extension arrows of menu bars and tool bars, which every main
    // window makes; the others are read when their dialogs ask for them.
    const bool madeWithEveryWindow = standardIcon == SP_ToolBarHorizontalExtensionButton
                                     || standardIcon == SP_ToolBarVerticalExtensionButton;
    if (!base || !madeWithEveryWindow)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const Qt::LayoutDirection direction =
        option ? option->direction : (widget ? widget->layoutDirection() : QApplication::layoutDirection());
    return QIcon(new DeferredStandardIcon(base, standardIcon, direction));
}

void useProgramStyle() {
    if (qobject_cast<ProgramStyle *>(QApplication::style()))
        return;
    QApplication::setStyle(new ProgramStyle);
}
