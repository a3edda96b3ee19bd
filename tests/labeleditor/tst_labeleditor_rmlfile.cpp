// The ".rml" label file as the editor's user meets it: what was drawn on top
// stays on top after a save and a reopen.

#include "fixture_editor.h"

#include "labelitems.h"
#include "mainwindow.h"
#include "ui_labelmainwindow.h"
#include "yxgraphicsscene.h"
#include "yxlabelgraphicsview.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QtTest>

using labeleditor::MainWindow;

namespace {

// Mouse events through the window system, as a user's mouse gives them.
struct Mouse {
    MainWindow *w;
    QPoint at(QPoint canvasPos) const { return w->form()->graphicsView->viewport()->mapTo(w, canvasPos); }
    void stroke(const QList<QPoint> &points) const {
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(points.first()));
        for (int i = 1; i < points.size(); ++i)
            QTest::mouseMove(w->windowHandle(), at(points.at(i)));
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, at(points.last()));
    }
};

int differingDots(const QImage &a, const QImage &b) {
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int n = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col)
            n += (qGray(x.pixel(col, row)) < 160) != (qGray(y.pixel(col, row)) < 160);
    return n;
}

int blackDots(const QImage &image) {
    return differingDots(image, QImage(image.size(), QImage::Format_ARGB32));
}

} // namespace

class TstLabelEditorRmlFile : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // Overlapping free items drawn with the mouse (an eraser stroke over a
    // filled box, a pen stroke over both, a picture laid over a text) come
    // back with the same dots after a save and a reopen, and after a second
    // save and reopen.
    void stackingSurvivesSaveAndReopen() {
        EditorFixture f;
        MainWindow *w = f.build();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Ui::MainWindow *ui = w->form();
        ui->BackgroundBtn->click();
        const Mouse mouse{w};

        ui->actionRectangleFill->trigger();
        mouse.stroke({QPoint(20, 20), QPoint(80, 60), QPoint(140, 100)});
        w->m_lineWidthBox->setCurrentIndex(w->m_lineWidthBox->count() - 1); // the widest pen
        ui->actionEraser->trigger();
        mouse.stroke({QPoint(10, 60), QPoint(60, 62), QPoint(110, 58), QPoint(160, 60)});
        ui->actionPen->trigger();
        mouse.stroke({QPoint(80, 10), QPoint(82, 60), QPoint(80, 110)});

        ui->actionText->trigger();
        QTest::mousePress(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, mouse.at(QPoint(200, 30)));
        QTest::mouseRelease(w->windowHandle(), Qt::LeftButton, Qt::NoModifier, mouse.at(QPoint(200, 30)));
        QTest::keyClicks(w->labelScene()->textEditor(), "WWWWWW");
        ui->actionSelect_Tool->trigger();
        // A white picture with a black frame, pasted over the text.
        QImage picture(120, 60, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, 0, qRgb(0, 0, 0));
        QVERIFY(picture.save(f.file("over.png"), "PNG"));
        f.prompt.fileNames << f.file("over.png");
        ui->actionPaste_form->trigger();
        const QList<QGraphicsItem *> drawn = w->labelScene()->items();
        QGraphicsItem *pasted = nullptr;
        for (QGraphicsItem *item : drawn)
            if (item->type() == PixmapItemType)
                pasted = item;
        QVERIFY(pasted);
        pasted->setPos(190, 20);

        w->renderLabelImage();
        const QImage drawnDots = w->m_labelImage;
        QVERIFY(blackDots(drawnDots) > 1000);
        f.prompt.fileNames << f.file("stack.rml");
        ui->actionSave->trigger();
        QVERIFY(f.prompt.messages.isEmpty());

        MainWindow *fresh = f.build();
        f.prompt.fileNames << f.file("stack.rml");
        fresh->form()->actionOpen->trigger();
        QCOMPARE(fresh->m_fileName, f.file("stack.rml"));
        fresh->renderLabelImage();
        QCOMPARE(differingDots(fresh->m_labelImage, drawnDots), 0);
        QVERIFY(f.prompt.messages.isEmpty());

        // Saved again without an edit and reopened: still the same dots.
        f.prompt.fileNames << f.file("again.rml");
        fresh->form()->actionSave_as->trigger();
        QVERIFY(f.prompt.messages.isEmpty());
        MainWindow *again = f.build();
        f.prompt.fileNames << f.file("again.rml");
        again->form()->actionOpen->trigger();
        QCOMPARE(again->m_fileName, f.file("again.rml"));
        again->renderLabelImage();
        QCOMPARE(differingDots(again->m_labelImage, drawnDots), 0);
        QVERIFY(f.prompt.messages.isEmpty());
    }
};

QTEST_MAIN(TstLabelEditorRmlFile)
#include "tst_labeleditor_rmlfile.moc"
