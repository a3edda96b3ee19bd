// Painting of one key card: layout by display mode, frame by state.
#include "hotkey/itemdata.h"
#include "hotkey/ui/itemdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace {

constexpr QRgb kPaper = 0xff808080; // grey paper shows what the card leaves out

// Paints row 0 of the model through a new delegate and returns the picture. Only the rect and the
// state are set in the option, so whatever else shows comes from the item's mode and record. The
// default size is the one sizeHint() is expected to give below.
QImage paintCell(QStandardItemModel &model, QStyle::State state, int width = 72, int height = 62) {
    QImage img(width, height, QImage::Format_ARGB32);
    // An image made from a size alone has undefined pixels. The fill gives the corner checks a
    // known colour to find where the card draws nothing.
    img.fill(kPaper);
    QPainter p(&img);
    ItemDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, width, height);
    option.state = state;
    delegate.paint(&p, option, model.index(0, 0));
    p.end();
    return img;
}

// Builds a one-row model that the caller owns; the tests hold it in a QScopedPointer, and the item
// belongs to the model once appended. With withData false the item has a mode but no record, and d
// is ignored.
QStandardItemModel *oneCell(int mode, const ItemData &d, bool withData = true) {
    auto *model = new QStandardItemModel;
    auto *item = new QStandardItem;
    setCellMode(item, mode);
    if (withData)
        setCellData(item, d);
    model->appendRow(item);
    return model;
}

} // namespace

// The slots build a one-cell model, let the delegate paint it into an image and then read pixels
// or painter settings back. No view or window takes part, so a point in a test is a pixel counted
// from the card's top left corner.
class TstHotkeyPaint : public QObject {
    Q_OBJECT
private slots:
    void regions_data();
    void regions();
    void painterStateIsKept();
    void textIsDrawn();
};

// Each row names one pixel of a 72 by 62 card and the colour it must have. State flags travel as
// int, and regions() casts them back to QStyle::State.
void TstHotkeyPaint::regions_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    // top and low must equal background1 and background2 as set in regions(); blue is what a
    // selected card shows instead of either.
    const QColor top(250, 200, 200), low(200, 200, 250), blue(229, 241, 255);
    const int sel = int(QStyle::State_Selected), over = int(QStyle::State_MouseOver);
    const QColor paper(kPaper);
    QTest::newRow("mode 0 page colour") << 0 << 0 << true << QPoint(36, 31) << top;
    QTest::newRow("mode 0 left edge dark green") << 0 << 0 << true << QPoint(0, 31) << QColor(Qt::darkGreen);
    // The outline is rounded: the cell's corners stay paper.
    QTest::newRow("mode 0 corner top left") << 0 << 0 << true << QPoint(0, 0) << paper;
    QTest::newRow("mode 0 rounded top edge") << 0 << 0 << true << QPoint(2, 0) << paper;
    // With the row before, this probes two pixels along each edge from the corner, so losing just
    // the corner pixel would not pass as rounding.
    QTest::newRow("mode 0 rounded left edge") << 0 << 0 << true << QPoint(0, 2) << paper;
    QTest::newRow("mode 0 corner bottom right") << 0 << 0 << true << QPoint(71, 61) << paper;
    QTest::newRow("mode 2 upper half") << 2 << 0 << true << QPoint(40, 12) << top;
    QTest::newRow("mode 2 lower half") << 2 << 0 << true << QPoint(40, 50) << low;
    QTest::newRow("mode 3 lower half") << 3 << 0 << true << QPoint(60, 40) << low;
    QTest::newRow("mode 2 selected upper") << 2 << sel << true << QPoint(40, 12) << blue;
    QTest::newRow("mode 3 selected lower") << 3 << sel << true << QPoint(60, 50) << blue;
    QTest::newRow("selected wins over mouse") << 0 << (sel | over) << true << QPoint(50, 55) << blue;
    QTest::newRow("mouse over keeps colour") << 0 << over << true << QPoint(50, 55) << top;
    QTest::newRow("mode 1 page colour") << 1 << 0 << true << QPoint(5, 30) << top;
    // The selected flag is set here too, yet white is expected: a mode outside 0 to 3 takes no
    // selection colour.
    QTest::newRow("mode 9 plain white") << 9 << sel << true << QPoint(36, 31) << QColor(Qt::white);
    // A new QPainter has a black pen, so an outline drawn in the current pen comes out black.
    QTest::newRow("mode 9 outline in current pen") << 9 << 0 << true << QPoint(36, 0) << QColor(Qt::black);
    QTest::newRow("mode 0 frame dark green") << 0 << 0 << true << QPoint(36, 0) << QColor(Qt::darkGreen);
    QTest::newRow("mode 0 mouse-over frame blue") << 0 << over << true << QPoint(36, 0) << QColor(Qt::blue);
}

void TstHotkeyPaint::regions() {
    QFETCH(int, mode);
    QFETCH(int, state);
    QFETCH(bool, withData);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    ItemData d = freshItemData();
    d.background1 = QColor(250, 200, 200);
    d.background2 = QColor(200, 200, 250);
    QScopedPointer<QStandardItemModel> model(oneCell(mode, d, withData));
    const QImage img = paintCell(*model, QStyle::State(state));
    // The match is exact, so a probe point must not lie on a blended pixel.
    QCOMPARE(img.pixelColor(at), expected);
}

void TstHotkeyPaint::painterStateIsKept() {
    QScopedPointer<QStandardItemModel> model(oneCell(3, freshItemData()));
    // The image is left unfilled because only the painter's settings are read here, not the
    // pixels.
    QImage img(72, 62, QImage::Format_ARGB32);
    QPainter p(&img);
    // Magenta and cyan differ from a new painter's black pen and empty brush, so resetting to
    // defaults instead of restoring would be noticed.
    const QPen pen(Qt::magenta, 3);
    p.setPen(pen);
    p.setBrush(Qt::cyan);
    ItemDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = img.rect();
    delegate.paint(&p, option, model->index(0, 0));
    QCOMPARE(p.pen(), pen);
    QCOMPARE(p.brush().color(), QColor(Qt::cyan));
    // An invalid index and a null painter draw nothing.
    delegate.paint(&p, option, QModelIndex());
    delegate.paint(nullptr, option, model->index(0, 0));
    QCOMPARE(delegate.sizeHint(option, model->index(0, 0)), QSize(72, 62));
}

void TstHotkeyPaint::textIsDrawn() {
    // A cell without a record is drawn in its mode with empty texts; with a
    // name in mode 0 the top 50 pixels hold dark text pixels, the rest none.
    ItemData d = freshItemData();
    d.name1 = QStringLiteral("WWWW");
    QScopedPointer<QStandardItemModel> named(oneCell(0, d));
    QScopedPointer<QStandardItemModel> bare(oneCell(0, ItemData(), false));
    const QImage withName = paintCell(*named, QStyle::State_None);
    const QImage without = paintCell(*bare, QStyle::State_None);
    // Counts dark pixels in columns 3 to 67 of rows y0 to y1 - 1, which leaves the frame at the
    // sides out. Even a dark green frame pixel (0, 128, 0) would not count: its qGray is 128 * 16
    // / 32 = 64, above the limit of 60.
    auto darkIn = [](const QImage &img, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 3; x < 68; ++x)
                n += qGray(img.pixel(x, y)) < 60;
        return n;
    };
    QVERIFY(darkIn(withName, 3, 50) > 10);
    QCOMPARE(darkIn(withName, 52, 59), 0);
    QVERIFY(withName != without);
}

QTEST_MAIN(TstHotkeyPaint)
#include "tst_hotkey_paint.moc"
