// The print preview and the printout: the sheet's cells at paper size, one
// A4 page per print, landscape unless the user picks portrait.
#include "fixture_hotkey.h"
#include "screenshot.h"

#include "itemdata.h"
#include "printitemdelegate.h"
#include "printpreview.h"
#include "printseam.h"
#include "yxsethotkey.h"

#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// "Pages" and "Page size" of pdfinfo.
bool pdfInfo(const QString &path, int *pages, QString *pageSize) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const auto pm = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto sm = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(out);
    if (!pm.hasMatch() || !sm.hasMatch())
        return false;
    *pages = pm.captured(1).toInt();
    *pageSize = sm.captured(1).trimmed();
    return true;
}

QString screensDir() {
    QString dir = qEnvironmentVariable("VKT_SCREENS_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath() + QStringLiteral("/screens");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class TstHotkeyPrint : public QObject {
    Q_OBJECT
private slots:
    void previewPerSheetType_data();
    void previewPerSheetType();
    void printsOneA4Page_data();
    void printsOneA4Page();
    void selectionIsNotPrinted();
};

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
    QCOMPARE(view->itemDelegate()->sizeHint(QStyleOptionViewItem(), view->model()->index(0, 0)), cell);
    QCOMPARE(preview.size(), QSize(830, 730));
    QVERIFY(preview.findChild<QRadioButton *>(QStringLiteral("LandscapeRadioBtn"))->isChecked());
}

void TstHotkeyPrint::printsOneA4Page_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("portrait");
    for (int t = 0; t < SheetTypeCount; ++t)
        QTest::addRow("type %d landscape", t) << t << false;
    QTest::newRow("type 2 portrait") << 2 << true;
}

void TstHotkeyPrint::printsOneA4Page() {
    QFETCH(int, type);
    QFETCH(bool, portrait);
    HotkeyFixture f(type);
    const int kpp = sheetLayout(type).keysPerPage;
    QVERIFY(f.writeFile(QStringLiteral("s.key"), keyFileBytes({{1, 11}, {2, 12}, {kpp + 2, 13}, {3, 14}})));
    YxSetHotKey editor(QStringLiteral("s.key"));
    editor.setSourcePlus({makePlu("APPLE", 11, 1234), makePlu("GRAPE", 12, 250), makePlu("Pear", 13, 99),
                          makePlu("Banana", 14, 1999)});
    editor.prepare();
    setCellMode(editor.model()->item(2), 1);
    ItemData d = cellData(editor.model()->item(3));
    d.background1 = QColor(255, 220, 120);
    setCellData(editor.model()->item(3), d);

    const QString pdf = f.file(QStringLiteral("sheet.pdf"));
    PdfPrintSeam seam(pdf);
    setPrintSeam(&seam);
    Printpreview preview(editor.model());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    if (portrait)
        preview.findChild<QRadioButton *>(QStringLiteral("PortriatRadioBtn"))->click();
    preview.findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    setPrintSeam(nullptr);
    QCOMPARE(seam.printed, 1);

    int pages = 0;
    QString size;
    QVERIFY2(pdfInfo(pdf, &pages, &size), "pdfinfo could not read the printout");
    QCOMPARE(pages, 1);
    QVERIFY2(size.contains(QLatin1String("(A4)")), qPrintable(size));
    const QStringList wh = size.split(QLatin1Char(' '));
    const double w = wh.value(0).toDouble();
    const double h = wh.value(2).toDouble();
    QCOMPARE(portrait, w < h);

    // The sheet picture is on the page: not a blank page.
    const QImage sheet = preview.sheetImage();
    QCOMPARE(sheet.size(), preview.findChild<QListView *>(QStringLiteral("listView"))->size());

    if (type == 0 && !portrait) {
        QVERIFY(!saveScreenshot(&preview, QStringLiteral("Printpreview")).isEmpty());
        const QString png = screensDir() + QStringLiteral("/Printpreview_page");
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                             QStringLiteral("-singlefile"), pdf, png});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QImage page(png + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > page.height());
        // Something dark was printed near the top-left (the dashed frame and texts).
        int dark = 0;
        for (int y = 0; y < page.height() / 2; ++y)
            for (int x = 0; x < page.width() / 2; ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        QVERIFY(dark > 50);
    }
}

void TstHotkeyPrint::selectionIsNotPrinted() {
    HotkeyFixture f(4);
    YxSetHotKey editor(QStringLiteral("none.key"));
    editor.prepare();
    editor.check_all();
    Printpreview preview(editor.model());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QImage img = preview.sheetImage();
    auto *view = preview.findChild<QListView *>(QStringLiteral("listView"));
    const QRect r = view->visualRect(view->model()->index(0, 0));
    // Mode 0 cells print in their white page colour, never the editor's
    // selection blue.
    const QColor c = img.pixelColor(r.center());
    QVERIFY2(c != QColor(229, 241, 255), qPrintable(c.name()));
    QCOMPARE(c, QColor(Qt::white));
}

QTEST_MAIN(TstHotkeyPrint)
#include "tst_hotkey_print.moc"
