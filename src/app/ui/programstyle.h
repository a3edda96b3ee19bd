#pragma once

#include <QProxyStyle>

// The look both programs share: the style the platform gives, changed where
// a window scrolls.
// - Item views scroll by pixels, not by whole rows and columns: the thumb
//   then stands for the part of a table in sight, moves with its header and
//   keeps its length (counted in columns of unequal widths, the thumb sits
//   where no part of the table is).
// - Fusion (the style Qt takes where no desktop names one, as on a bare X
//   server) draws the thumb lighter than its track and, on its own palette,
//   nearly as light as the window: the darker rest of the track is what the
//   eye takes for the thumb, at the wrong end and growing and shrinking as
//   the view scrolls. Under Fusion the thumb is filled with a colour between
//   the window's and its text's.
// - The extension arrows of menu bars and tool bars (standard icons every
//   main window makes) are read from the base style when first drawn:
//   reading one asks every image plugin whether it knows the file, and
//   loading them all at start-up was a noticeable share of the manager's
//   start.
class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the platform's default style.
    ProgramStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    bool m_markThumb;
};

// Makes ProgramStyle the application's style, once; the main windows of both
// programs call it first, so that every window they open shows it.
void useProgramStyle();
