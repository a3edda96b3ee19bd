// What the user types into a dialog that asks for a value is the value
// stored. Every such dialog of both programs is opened as a user opens it;
// the user types at once, without clicking into the field first (the keys
// go where the window's keyboard focus is), and presses Enter. The value the
// program keeps must be the one typed: a field that opens without the focus,
// or with its text not selected, loses or mixes what was typed.
//
// `typedCases()` is the one list of these dialogs.

#include "fixture_programs.h"

#include "labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "manager/ui/mainwindow.h"     // the manager's MainWindow
#include "manager/scaletable.h"

#include <QSettings>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

struct TypedCase {
    Program program;
    QString name;
    const char *windowClass;
    std::function<void(ProgramFolder &)> prepare;
    std::function<void(ProgramRun &)> open;
    QString typed;
    // The value the program kept, read where the program keeps it.
    std::function<QString(ProgramRun &, ProgramFolder &)> stored;
};

QString scaleCell(ProgramRun &run, int column) {
    return run.manager()->scaleModel()->item(0, column)->text();
}

QString storedIp(ProgramRun &run, ProgramFolder &folder) {
    run.syncSettings();
    QSettings ini(folder.file(QStringLiteral("SYSTEM.CFG")), QSettings::IniFormat);
    return ini.value(QStringLiteral("Comm/IP")).toString();
}

// Keys as the keyboard sends them: to the window, which hands them to the
// widget that has its keyboard focus.
void typeAtFocus(QWidget *window, const QString &text) {
    QWindow *handle = window->windowHandle();
    QVERIFY(handle);
    for (QChar c : text)
        QTest::keyClick(handle, c.toLatin1());
    QTest::keyClick(handle, Qt::Key_Return);
}

const QList<TypedCase> &typedCases() {
    using P = Program;
    static const QList<TypedCase> cases = {
        {P::Manager, "address cell", "YxCommunicationConfig", nullptr,
         [](ProgramRun &run) { doubleClickScaleCell(run, ColAddress, QStringLiteral("10.0.0.3")); },
         "10.20.30.40", [](ProgramRun &run, ProgramFolder &) { return scaleCell(run, ColAddress); }},
        {P::Manager, "empty address cell", "YxCommunicationConfig", nullptr,
         [](ProgramRun &run) { doubleClickScaleCell(run, ColAddress, QString()); }, "10.20.30.41",
         [](ProgramRun &run, ProgramFolder &) { return scaleCell(run, ColAddress); }},
        {P::Manager, "communication port", "YxCommunicationConfig", nullptr,
         [](ProgramRun &run) { QVERIFY(run.trigger("actionSet_communication_port")); }, "10.20.30.42", storedIp},
        {P::Manager, "new file name", "InputFileNameDlg", nullptr,
         [](ProgramRun &run) { doubleClickScaleCell(run, ColPluFile, QString()); }, "shop7",
         [](ProgramRun &run, ProgramFolder &) { return scaleCell(run, ColPluFile).section(QLatin1Char('.'), 0, 0); }},
        // The label is sent to a scale that is not there: the transfer
        // window is closed, the address typed is kept.
        {P::Editor, "download label", "labeleditor::YxCommunicationConfig",
         [](ProgramFolder &folder) {
             folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("ScaleLibrary/TcpPort"),
                             ProgramFolder::deadPort());
             folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Comm/CommType"), 1);
         },
         [](ProgramRun &run) {
             whenWindowShown("labeleditor::UploadDownDlg", [](QWidget *w) { w->close(); });
             QVERIFY(run.trigger("actionDownload_label"));
         },
         "127.0.0.1", storedIp},
        {P::Editor, "label size", "labeleditor::YxNewDialog", nullptr,
         [](ProgramRun &run) { QVERIFY(run.trigger("actionResize")); }, "48",
         [](ProgramRun &run, ProgramFolder &) { return QString::number(run.editor()->labelWidthMm()); }},
    };
    return cases;
}

} // namespace

class TstTypedValues : public QObject {
    Q_OBJECT
private slots:
    void typedValueIsStored_data();
    void typedValueIsStored();
    void cleanup() { cancelWindowWaits(); }
};

void TstTypedValues::typedValueIsStored_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < typedCases().size(); ++i)
        QTest::addRow("%s", qPrintable(typedCases().at(i).name)) << i;
}

void TstTypedValues::typedValueIsStored() {
    QFETCH(int, index);
    const TypedCase &c = typedCases().at(index);
    ProgramFolder folder;
    QVERIFY(folder.isValid());
    if (c.prepare)
        c.prepare(folder);
    ProgramRun run(c.program, folder);
    QVERIFY(run.mainWindow() && run.mainWindow()->isVisible());

    bool typed = false;
    whenWindowShown(c.windowClass, [&](QWidget *w) {
        typeAtFocus(w, c.typed);
        typed = true;
        // A dialog that took no Enter is left by its close button.
        if (w->isVisible())
            w->close();
    });
    c.open(run);
    QTRY_VERIFY_WITH_TIMEOUT(typed, 20000);
    settle();
    QCOMPARE(c.stored(run, folder), c.typed);
}

QTEST_MAIN(TstTypedValues)
#include "tst_typed_values.moc"
