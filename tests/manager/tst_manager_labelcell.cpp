// The label cells of the scale table start the label editor: the editor
// beside the manager by its full path, the cell's label as one argument in
// the work directory, whatever the name holds.
#include "fixture_mainwindow.h"

#include "manager/ui/mainwindow.h"
#include "app/programdir.h"
#include "app/tables.h"

#include <QAction>
#include <QStandardItem>
#include <QtTest>

class TstManagerLabelCell : public QObject {
    Q_OBJECT
private slots:
    void labelCellStartsEditor_data();
    void labelCellStartsEditor();
};

void TstManagerLabelCell::labelCellStartsEditor_data() {
    QTest::addColumn<int>("column"); // 8 label D0, 9 label D1
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("editorBeside");
    QTest::addColumn<bool>("started");
    QTest::newRow("D0 binary label") << 8 << "front.scr" << true << true;
    QTest::newRow("D1 XML label") << 9 << "back.RML" << true << true;
    QTest::newRow("blank and non-ASCII in the name") << 8 << QString::fromUtf8("shop label ä.rml") << true << true;
    QTest::newRow("editor not beside: found on the PATH") << 9 << "front.scr" << false << true;
    QTest::newRow("name leaving the work directory") << 8 << "../front.scr" << true << false;
}

void TstManagerLabelCell::labelCellStartsEditor() {
    QFETCH(int, column);
    QFETCH(QString, name);
    QFETCH(bool, editorBeside);
    QFETCH(bool, started);
    MainWindowFixture f;
    if (editorBeside)
        QVERIFY(f.writeFile(QStringLiteral("YXVKTLabel"), "#!/bin/sh\n"));
    MainWindow *w = f.build();
    w->scaleModel()->item(2, column)->setText(name);
    w->on_TABLEVW_SHOW_doubleClicked(w->scaleProxy()->index(2, column));
    if (!started) {
        QVERIFY(f.launcher.starts.isEmpty());
        return;
    }
    const QString program = editorBeside ? f.file(QStringLiteral("YXVKTLabel")) : QStringLiteral("YXVKTLabel");
    QCOMPARE(f.launcher.starts, QStringList{program + QLatin1Char('|') + g_WorkDir + QLatin1Char('/') + name});
}

QTEST_MAIN(TstManagerLabelCell)
#include "tst_manager_labelcell.moc"
