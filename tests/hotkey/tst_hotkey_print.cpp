// The print preview and the printout: the sheet's cells at paper size, one
// A4 page per print, landscape unless the user picks portrait.
#include "fixture_hotkey.h"
#include "screenshot.h"

#include "hotkey/itemdata.h"
#include "hotkey/ui/printitemdelegate.h"
#include "hotkey/ui/printpreview.h"
#include "hotkey/ui/printseam.h"
#include "hotkey/ui/yxsethotkey.h"

#include <QFile>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

// "Pages" and "Page size" of pdfinfo.
bool pdfInfo(const QString &path, int *pages, QString *pageSize) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    // waitForFinished() also returns false when the program cannot be started, so a machine
    // without pdfinfo gets a failed check.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto pm = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    // Takes the rest of the line, for example "595 x 842 pts (A4)", which printsOneA4Page() splits
    // into words. Both outputs are written only after both patterns have matched, so on failure
    // the caller's values stay as they were.
    const auto sm = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(out);
    if (!pm.hasMatch() || !sm.hasMatch())
        return false;
    *pages = pm.captured(1).toInt();
    *pageSize = sm.captured(1).trimmed();
    return true;
}

// An unset and an empty variable are treated alike: the pictures then go to "screens" under the
// working directory. mkpath() also creates missing parents and accepts a folder that exists.
QString screensDir() {
    QString dir = qEnvironmentVariable("VKT_SCREENS_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/screens");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// The slots prepare an editor, hand its model to a preview and check what the preview shows or
// prints. For the printout a seam sends the job to a PDF, which outside tools then measure and
// turn into an image for a pixel check. prepare() must come before the model is used, and a seam
// must be withdrawn before it goes out of scope.
class TstHotkeyPrint : public QObject {
    Q_OBJECT
private slots:
    void previewPerSheetType_data();
    void previewPerSheetType();
    void printsOneA4Page_data();
    void printsOneA4Page();
    void selectionIsNotPrinted();
};

// Sizes are in pixels. "list" and "spacing" belong to the preview's list view, while "cell" is the
// size its delegate asks for.
void TstHotkeyPrint::previewPerSheetType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QSize>("list");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QSize>("cell");
    QTest::newRow("0") << 0 << QSize(820, 650) << 1 << QSize(54, 52);
    QTest::newRow("1") << 1 << QSize(400, 650) << 0 << QSize(52, 48);
    QTest::newRow("2") << 2 << QSize(690, 450) << 2 << QSize(62, 60);
    QTest::newRow("3") << 3 << QSize(420, 650) << 1 << QSize(55, 52);
    QTest::newRow("4") << 4 << QSize(455, 450) << 1 << QSize(53, 52);
    // Outside 0..4 the preview keeps its form's list; the editor's sheet is 0.
    QTest::newRow("9") << 9 << QSize(1091, 631) << 0 << QSize(54, 52);
}

void TstHotkeyPrint::previewPerSheetType() {
    QFETCH(int, type);
    QFETCH(QSize, list);
    QFETCH(int, spacing);
    QFETCH(QSize, cell);
    HotkeyFixture f(type);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    Printpreview preview(editor.model());
    auto *view = preview.findChild<QListView *>(QStringLiteral("listView"));
    QCOMPARE(view->size(), list);
    QCOMPARE(view->spacing(), spacing);
    QCOMPARE(view->model()->rowCount(), editor.keysPerPage());
    // The option is default-made and has an empty rect, so the cell size has to come from the
    // delegate and not from the caller.
    QCOMPARE(view->itemDelegate()->sizeHint(QStyleOptionViewItem(), view->model()->index(0, 0)), cell);
    QCOMPARE(preview.size(), QSize(830, 730));
    QVERIFY(preview.findChild<QRadioButton *>(QStringLiteral("LandscapeRadioBtn"))->isChecked());
}

void TstHotkeyPrint::printsOneA4Page_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("portrait");
    for (int t = 0; t < SheetTypeCount; ++t) {
        QTest::addRow("type %d landscape", t) << t << false;
        QTest::addRow("type %d portrait", t) << t << true;
    }
}

// Every key of the sheet carries texts, in the display modes 0 to 3 in
// turn; the printed page shows something dark inside every card that lies
// on the paper.
void TstHotkeyPrint::printsOneA4Page() {
    QFETCH(int, type);
    QFETCH(bool, portrait);
    HotkeyFixture f(type);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    const int keys = editor.keysPerPage();
    // Checked first because keys bounds the loops below and is the number of cards expected on a
    // landscape page.
    QCOMPARE(keys, sheetLayout(type).keysPerPage);
    // Both halves get texts so that a card has something to show in whichever mode it gets. For r
    // = 5 the texts are KEY6, 5.25, TWO6 and 5.75, in mode 5 % 4 = 1.
    for (int r = 0; r < keys; ++r) {
        QStandardItem *item = editor.model()->item(r);
        ItemData d = cellData(item);
        d.name1 = QStringLiteral("KEY%1").arg(r + 1);
        d.price1 = QStringLiteral("%1.25").arg(r);
        d.name2 = QStringLiteral("TWO%1").arg(r + 1);
        d.price2 = QStringLiteral("%1.75").arg(r);
        // Both backgrounds are light, with qGray values of 216 and 211, so they never count as
        // dark against the limit of 128 used on the printed page.
        d.background1 = QColor(255, 220, 120);
        d.background2 = QColor(180, 220, 255);
        setCellData(item, d);
        setCellMode(item, r % 4);
    }

    const QString pdf = f.file(QStringLiteral("sheet.pdf"));
    PdfPrintSeam seam(pdf);
    setPrintSeam(&seam);
    Printpreview preview(editor.model());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // Landscape is already checked when the preview opens, so only portrait needs a click, and it
    // must come before the print button.
    if (portrait)
        preview.findChild<QRadioButton *>(QStringLiteral("PortriatRadioBtn"))->click();
    preview.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    // The seam is a local object registered by pointer, so it is withdrawn before this function
    // ends and leaves it dangling.
    setPrintSeam(nullptr);
    QCOMPARE(seam.printed, 1);

    int pages = 0;
    QString size;
    QVERIFY2(pdfInfo(pdf, &pages, &size), "pdfinfo could not read the printout");
    QCOMPARE(pages, 1);
    QVERIFY2(size.contains(QLatin1String("(A4)")), qPrintable(size));
    const QStringList wh = size.split(QLatin1Char(' '));
    // Splitting "595 x 842 pts (A4)" at spaces puts the width at 0, the "x" at 1 and the height at
    // 2. value() gives an empty string for a missing word, which reads as 0 instead of failing on
    // the index.
    QCOMPARE(portrait, wh.value(0).toDouble() < wh.value(2).toDouble());
    auto *view = preview.findChild<QListView *>(QStringLiteral("listView"));
    // Equal sizes let a card's rectangle in the view serve as its place in the picture, as the
    // pixel check below does.
    QCOMPARE(preview.sheetImage().size(), view->size());

    // Where the picture lands: at (8, 8) of the printable area, in pixels
    // of the printer's (screen) resolution.
    PdfPrintSeam probeSeam(f.file(QStringLiteral("probe.pdf")));
    // This second printer prints nothing. It is given the same orientation and paper size to learn
    // the margins and resolution the printout was made with.
    std::unique_ptr<QPrinter> probe = probeSeam.choosePrinter(nullptr);
    probe->setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
    probe->setPageSize(QPageSize(QPageSize::A4));
    const QRect paper = probe->paperRect(QPrinter::DevicePixel).toRect();
    const QRect printable = probe->pageRect(QPrinter::DevicePixel).toRect();
    // Subtracting the paper's corner leaves the margin. With a margin of 10 pixels the picture
    // would start at (18, 18) on the page image.
    const QPoint origin = printable.topLeft() - paper.topLeft() + QPoint(8, 8);

    // The name has no extension because pdftoppm adds ".png" itself; -singlefile keeps it from
    // adding a page number too.
    const QString png = f.file(QStringLiteral("page"));
    QProcess p;
    // Rendering at the printer's own resolution makes one image pixel one device pixel, so card
    // positions need no scaling.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                         QString::number(probe->resolution()), QStringLiteral("-singlefile"), pdf,
                                         png});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QImage page(png + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    // Two pixels are allowed for rounding the paper size to whole pixels.
    QVERIFY(qAbs(page.width() - paper.width()) <= 2 && qAbs(page.height() - paper.height()) <= 2);

    const QRect onPaper = printable.translated(-paper.topLeft());
    int checked = 0;
    for (int r = 0; r < keys; ++r) {
        // Two pixels are cut from each side so that an outline at the edge does not pass for text:
        // a 54 by 52 rectangle becomes 50 by 48.
        const QRect card = view->visualRect(view->model()->index(r, 0)).adjusted(2, 2, -2, -2).translated(origin);
        if (!onPaper.contains(card))
            continue; // beyond the printable area of this orientation
        int dark = 0;
        for (int y = card.top(); y <= card.bottom(); ++y)
            for (int x = card.left(); x <= card.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        QVERIFY2(dark >= 3, qPrintable(QStringLiteral("card %1 (mode %2) is blank").arg(r).arg(r % 4)));
        ++checked;
    }
    // Landscape holds the whole sheet; portrait at least its first column.
    if (!portrait)
        QCOMPARE(checked, keys);
    // Without this, a portrait page on which every card was skipped would pass with nothing
    // checked.
    QVERIFY(checked > 0);

    if (type == 0 && !portrait) {
        QVERIFY(!saveScreenshot(&preview, QStringLiteral("Printpreview")).isEmpty());
        // QFile::copy() refuses to overwrite, so a picture from an earlier run has to go first.
        // The result is not checked because there may be none.
        QFile::remove(screensDir() + QStringLiteral("/Printpreview_page.png"));
        QVERIFY(QFile::copy(png + QStringLiteral(".png"), screensDir() + QStringLiteral("/Printpreview_page.png")));
    }
}

// Nothing selected anywhere reaches the printed picture: not the editor's
// selection, not a click in the preview (which selects nothing), and not a
// selection in the preview's own selection model (the cells draw no
// selection).
void TstHotkeyPrint::selectionIsNotPrinted() {
    HotkeyFixture f(4);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    // The first four cells take modes 0 to 3, so each layout is in the picture when the selection
    // is tried.
    for (int r = 0; r < 4; ++r) {
        ItemData d = cellData(editor.model()->item(r));
        d.name1 = QStringLiteral("K%1").arg(r);
        setCellData(editor.model()->item(r), d);
        setCellMode(editor.model()->item(r), r);
    }
    Printpreview preview(editor.model());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto *view = preview.findChild<QListView *>(QStringLiteral("listView"));
    // The reference is taken before anything is selected; the later pictures must equal it pixel
    // for pixel.
    const QImage unselected = preview.sheetImage();

    editor.check_all();
    // Makes sure something really is selected, otherwise the comparison below would prove nothing.
    QVERIFY(!editor.selectedCells().isEmpty());
    QCOMPARE(preview.sheetImage(), unselected);

    for (int r = 0; r < 4; ++r) {
        const QRect rect = view->visualRect(view->model()->index(r, 0));
        // The first click is plain and the others hold Control, which in a view that allowed it
        // would build up a selection of four.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, r == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          rect.center());
    }
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(preview.sheetImage(), unselected);

    const QModelIndex first = view->model()->index(0, 0);
    const QModelIndex last = view->model()->index(view->model()->rowCount() - 1, 0);
    // Clicks select nothing, so the selection is put straight into the view's selection model,
    // over all rows.
    view->selectionModel()->select(QItemSelection(first, last), QItemSelectionModel::Select);
    // NoUpdate makes the first cell current without changing the selection just made, so the
    // picture is also tested with a current cell.
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    QVERIFY(view->selectionModel()->isSelected(first));
    QCOMPARE(preview.sheetImage(), unselected);
    // Mode 0 cells print in their white page colour, never a selection blue.
    const QRect r0 = view->visualRect(first);
    // The probe sits four pixels in from the lower right corner, inside the frame and away from
    // the short name. This cell's background was not changed above, so it is still white.
    QCOMPARE(preview.sheetImage().pixelColor(r0.right() - 4, r0.bottom() - 4), QColor(Qt::white));
}

QTEST_MAIN(TstHotkeyPrint)
#include "tst_hotkey_print.moc"
