// Closing a window never ends or hides the program. Every window that the
// manager or the label editor opens from another one is opened as a user
// opens it (the menu command, the button, the cell), then closed with Esc,
// the title bar's close button, its Cancel button and its OK button. After
// each, the program must still run: at no moment may the last window that
// keeps the program alive have gone (Qt ends the program then), and the
// main window must be shown again.
//
// `windowCases()` is the one list of windows; a designer form of src/forms
// that no row shows and `leftOutForms()` does not name (with the reason)
// fails the test, so a new window is covered by adding a row.

#include "globalapptestmain.h"
#include "fixture_programs.h"

#include "labeleditor/mainwindow.h" // labeleditor::MainWindow
#include "manager/ui/mainwindow.h"     // the manager's MainWindow
#include "app/ui/globalapplication.h"
#include "hotkey/hotkeyfile.h"
#include "transfer/jobscheduler.h"
#include "labeldoc/ui/labeldocument.h"
#include "labeldoc/labelrecord.h"
#include "manager/plufile.h"
#include "jobs/tplu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QStandardItem>
#include <QTcpServer>
#include <QtTest>

#include <functional>

namespace {

enum class Way { Esc, CloseButton, Cancel, Ok };

const char *wayName(Way way) {
    switch (way) {
    case Way::Esc:
        return "Esc";
    case Way::CloseButton:
        return "close button";
    case Way::Cancel:
        return "Cancel";
    case Way::Ok:
        return "OK";
    }
    return "";
}

struct WindowCase {
    Program program;
    QString form;            // the designer form it shows; empty when built in code or Qt's own
    QString name;            // row name
    const char *windowClass; // the window closed
    std::function<void(ProgramFolder &)> prepare; // settings and files before the start
    std::function<void(ProgramRun &)> open;       // the user's command in the main window
    QList<WindowStep> through; // windows opened in between, in order
    const char *cancel;      // its Cancel or Close button; nullptr: it has none
    const char *ok;          // its OK or Save button; nullptr: it has none
};

// The table of scales' first row ticked, addressed to the folder's scale
// (which takes the connection and never answers, so that a job runs until
// it is stopped).
void tickFirstRow(ProgramRun &run) {
    QStandardItemModel *model = run.manager()->scaleModel();
    model->item(0, ColScaleName)->setText(QStringLiteral("Scale 1"));
    model->item(0, ColAddress)->setText(QStringLiteral("127.0.0.1"));
    model->item(0, ColSelected)->setCheckState(Qt::Checked);
}

// Communication settings that pass the dialogs' check: TCP/IP to 127.0.0.1.
void commOnLoopback(ProgramFolder &folder) {
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Comm/CommType"), 1);
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Comm/IP"), QStringLiteral("127.0.0.1"));
}

// A PLU file and a hotkey file for the hotkey editor of the first row.
void hotkeyFiles(ProgramFolder &folder) {
    TPluList plus;
    for (int k = 1; k <= 3; ++k) {
        TPLU p;
        p.setPluName(QStringLiteral("PLU %1").arg(k).toLatin1().constData());
        p.setLFCode(k);
        p.setUnitPrice(100 * k);
        p.setHotKey(k);
        plus.append(p);
    }
    QVERIFY(writePluFile(folder.file(QStringLiteral("shop.txp")), plus));
}

// The same, with the key file that lays PLU k on key k.
void hotkeyFilesWithKeys(ProgramFolder &folder) {
    hotkeyFiles(folder);
    TPluList keys;
    for (int k = 1; k <= 3; ++k) {
        TPLU p;
        p.setLFCode(k);
        p.setHotKey(k);
        keys.append(p);
    }
    QVERIFY(writeHotkeyFile(folder.file(QStringLiteral("shop.key")), hotkeyFileLines(keys)));
}

void openHotkeyEditor(ProgramRun &run) {
    run.manager()->scaleModel()->item(0, ColPluFile)->setText(QStringLiteral("shop.txp"));
    doubleClickScaleCell(run, ColHotkeyFile, QStringLiteral("shop.key"));
}

// With the login switch on, the manager locks itself as it starts: the
// user logs in with the password of a fresh installation.
void loginSwitchOn(ProgramFolder &folder) {
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("Function/IsLoginPwd"), 1);
    whenWindowShown("LoginDialog", [](QWidget *login) {
        auto *edit = login->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
        if (edit)
            QTest::keyClicks(edit, QStringLiteral("418257"));
        clickButton(login, QStringLiteral("pushButton"));
    });
}

void loggedIn() {
    QTRY_COMPARE_WITH_TIMEOUT(g_GlobalApplication->loginState(), int(GlobalApplication::LoggedIn), 20000);
}

// A label with two components placed (name and price).
void sampleLabel(ProgramFolder &folder) {
    TLabel label;
    label.Kind = 0;
    label.Width = 56 * 8;
    label.Height = 40 * 8;
    for (int part : {int(PartName), int(PartPrice)}) {
        TPart &p = label.Parts[part];
        p.OnLabel = 1;
        p.Left = 16;
        p.Top = part == PartName ? 24 : 200;
        p.Width = part == PartName ? 20 : 8;
        p.Rows = 1;
        p.Font = 1;
        p.Style = 1;
    }
    QImage picture(label.Width, label.Height, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QCOMPARE(writeScrFile(folder.file(QStringLiteral("shop.scr")), label, picture, QByteArray()), 0);
}

void setting(ProgramFolder &folder, const char *file, const char *groupKey, const QVariant &value) {
    folder.setValue(QLatin1String(file), QLatin1String(groupKey), value);
}

const QList<WindowCase> &windowCases() {
    using P = Program;
    static const QList<WindowCase> cases = {
        // ---- the manager ----
        {P::Manager, "yxcommunicationconfig.ui", "CommunicationPort", "YxCommunicationConfig", nullptr,
         menuCommand("actionSet_communication_port"), {}, "CancelBtn", "OKBtn"},
        {P::Manager, "uploaddowndlg.ui", "ParameterUpload", "UploadDownDlg", commOnLoopback,
         menuCommand("actionScale_set_function"),
         {{"Scalefunsetting", "btnUpload"}, {"YxCommunicationConfig", "OKBtn"}}, "cancelBtn", "okBtn"},
        {P::Manager, "yxaboutdialog.ui", "About", "YxAboutDialog", nullptr, menuCommand("actionAbout"), {}, nullptr,
         "OKBtn"},
        {P::Manager, "", "NewFileName", "InputFileNameDlg", nullptr,
         [](ProgramRun &run) { doubleClickScaleCell(run, ColPluFile, QString()); }, {}, "Btn_Cancel", "Btn_OK"},
        // The transfer status window on each of its roads, a job running.
        {P::Manager, "YxtestconnectionDialog.ui", "TransferFromJob", "YxtestconnectionDialog", nullptr,
         [](ProgramRun &run) {
             tickFirstRow(run);
             QVERIFY(run.trigger("actionUpload_sales_records"));
         },
         {}, "toolButton", nullptr},
        {P::Manager, "YxtestconnectionDialog.ui", "TransferFromScheduler", "YxtestconnectionDialog", nullptr,
         [](ProgramRun &run) {
             tickFirstRow(run);
             QVERIFY(run.manager()->transferJobQueue()->enqueue(15));
             run.manager()->on_StartUpdateTimer(); // the job starter's tick
         },
         {}, "toolButton", nullptr},
        {P::Manager, "YxtestconnectionDialog.ui", "TransferFromLog", "YxtestconnectionDialog", nullptr,
         menuCommand("actionCommunicationLog"), {}, "toolButton", nullptr},
        {P::Manager, "YxtestconnectionDialog.ui", "TransferFromDownloadData", "YxtestconnectionDialog", nullptr,
         [](ProgramRun &run) {
             tickFirstRow(run);
             QVERIFY(run.trigger("actionDownload_data"));
         },
         {{"YxDownloadDataSelectDlg", "OKBtn"}}, "toolButton", nullptr},
        {P::Manager, "YxDownloadDataSelectDlg.ui", "DownloadDataChoice", "YxDownloadDataSelectDlg", nullptr,
         menuCommand("actionDownload_data"), {}, "CancelBtn", "OKBtn"},
        {P::Manager, "YxCreateFontDialog.ui", "CreateFont", "YxCreateFontDialog",
         [](ProgramFolder &f) { setting(f, "SYSTEM.CFG", "ChoiceDownLoad/Download Single Font", true); },
         menuCommand("actionDownload_data"), {{"YxDownloadDataSelectDlg", "OKBtn"}}, nullptr, nullptr},
        {P::Manager, "", "ScaleStatus", "CheckScaleStatusDialog", nullptr, menuCommand("actionScaleOnlineTest"), {},
         "btnClose", nullptr},
        {P::Manager, "SetProductKeySNDialog.ui", "ProductKey", "SetProductKeySNDialog", nullptr,
         menuCommand("actionDownload_Product_Key"), {}, "btnClose", nullptr},
        {P::Manager, "Scalefunsetting.ui", "FunctionSettings", "Scalefunsetting", nullptr,
         menuCommand("actionScale_set_function"), {}, "btnClose", "btnSave"},
        {P::Manager, "saledetailquerydialog.ui", "SaleDetail", "SaleDetailQueryDialog", nullptr,
         menuCommand("actionSale_detail_query"), {}, "btn_close", nullptr},
        {P::Manager, "saledaydetailquerydialog.ui", "SalesDay", "SaleDayDetailQueryDialog",
         [](ProgramFolder &f) { setting(f, "vctdata.dat", "Function/IsShowMertalDailyReport", 1); },
         menuCommand("actionSales_Day_Report"), {}, "btn_close", nullptr},
        {P::Manager, "productsummaryquerydialog.ui", "ProductSummary", "ProductSummaryQueryDialog", nullptr,
         menuCommand("actionProduct_summary_query"), {}, "btn_close", nullptr},
        {P::Manager, "deptsummaryquerydialog.ui", "DeptSummary", "DeptSummaryQueryDialog", nullptr,
         menuCommand("actionDept_summary_query"), {}, "btn_close", nullptr},
        {P::Manager, "nuvrelgsttotalreportdialog.ui", "GstTotal", "NuvrelGstTotalReportDialog",
         [](ProgramFolder &f) { setting(f, "SYSTEM.CFG", "Version/CompanyID", QStringLiteral("NUVREL")); },
         menuCommand("actionGST_summary_query"), {}, "btn_close", nullptr},
        {P::Manager, "nuvrelgstdetailquerydialog.ui", "GstDetail", "NuvrelGstDetailQueryDialog",
         [](ProgramFolder &f) { setting(f, "SYSTEM.CFG", "Version/CompanyID", QStringLiteral("NUVREL")); },
         menuCommand("actionSale_detail_query"), {}, "btn_close", nullptr},
        {P::Manager, "YxSetHotKey.ui", "HotkeyEditor", "YxSetHotKey", hotkeyFiles, openHotkeyEditor, {},
         "CLOSE_BTN", "SAVE_BTN"},
        {P::Manager, "yxsethotkeyloadpludialog.ui", "PluPicker", "YxsethotkeyLoadPLUdialog", hotkeyFiles,
         openHotkeyEditor, {{"YxSetHotKey", "@load plu"}}, "NOButton", "YESButton"},
        {P::Manager, "printpreview.ui", "HotkeyPrintPreview", "Printpreview", hotkeyFiles, openHotkeyEditor,
         {{"YxSetHotKey", "PRINT_PREVIEW_BTN"}}, "CloseBtn", nullptr},
        {P::Manager, "", "HotkeyColour", "QColorDialog", hotkeyFiles, openHotkeyEditor,
         {{"YxSetHotKey", "Color1_Btn"}}, "#cancel", "#ok"},
        {P::Manager, "", "HotkeyFont", "QFontDialog", hotkeyFiles, openHotkeyEditor,
         {{"YxSetHotKey", "Font1_Btn"}}, "#cancel", "#ok"},
        {P::Manager, "preferencesDialog.ui", "Preferences", "preferencesDialog", nullptr, menuCommand("actionPreferences"),
         {}, "btnCancel", "btnOk"},
        {P::Manager, "CreateRareWordsDialog.ui", "RareWords", "CreateRareWordsDialog",
         [](ProgramFolder &f) { setting(f, "SYSTEM.CFG", "Language/Language", QStringLiteral("zh_CN")); },
         menuCommand("actionPreferences"), {{"preferencesDialog", "btnCreateOtherHZ"}}, "btnClose", "btnSave"},
        {P::Manager, "YxCashier_passwordDialog.ui", "CashierPasswords", "YxCashier_passwordDialog", nullptr,
         menuCommand("actionCashier_password_setting"), {}, "pushButton_3", "pushButton"},
        {P::Manager, "YxDataImportDialog.ui", "DataImport", "YxDataImportDialog", nullptr,
         [](ProgramRun &run) { doubleClickScaleCell(run, ColPluFile, QStringLiteral("shop.csv")); }, {}, "ExitBtn",
         "SaveBtn"},
        {P::Manager, "YxWeightUnitSetDialog.ui", "WeightUnitValues", "YxWeightUnitSetDialog",
         [](ProgramFolder &f) { setting(f, "dataimport.CFG", "YXPLU_ImportPluSet/ChkWeightUnit", 1); },
         [](ProgramRun &run) { doubleClickScaleCell(run, ColPluFile, QStringLiteral("shop.csv")); },
         {{"YxDataImportDialog", "btnWeightUnitSet"}}, "CancelBtn", "OkBtn"},
        {P::Manager, "YxLabelTypesetdialog.ui", "LabelTypeNames", "YxLabelTypesetdialog", nullptr,
         [](ProgramRun &run) { doubleClickScaleCell(run, ColPluFile, QStringLiteral("shop.csv")); },
         {{"YxDataImportDialog", "btnLabelTypeValueSet"}}, "CancelBtn", "OkBtn"},
        {P::Manager, "setpwddialog.ui", "SystemPassword", "SetpwdDialog",
         loginSwitchOn,
         [](ProgramRun &run) {
             loggedIn();
             QVERIFY(run.trigger("actionChange_system_password"));
         },
         {}, "pushButton_2", "pushButton"},
        {P::Manager, "", "InterfaceFont", "QFontDialog", nullptr, menuCommand("actionFont"), {}, "#cancel", "#ok"},

        // ---- the label editor ----
        {P::Editor, "yxnewdialog.ui", "NewLabel", "labeleditor::YxNewDialog", nullptr, menuCommand("actionNew"), {},
         "NewCancelBtn", "NewFinishBtn"},
        {P::Editor, "yxnewdialog.ui", "LabelSize", "labeleditor::YxNewDialog", nullptr, menuCommand("actionResize"), {},
         "NewCancelBtn", "NewFinishBtn"},
        {P::Editor, "yxaboutdialog.ui", "EditorAbout", "labeleditor::YxAboutDialog", nullptr, menuCommand("actionAbout"),
         {}, nullptr, "OKBtn"},
        {P::Editor, "yxcommunicationconfig.ui", "EditorCommunication", "labeleditor::YxCommunicationConfig",
         commOnLoopback, menuCommand("actionDownload_label"), {}, "CancelBtn", "OKBtn"},
        // Its OK is offered only when the job has failed, and the window
        // closes itself when the job ends: there is no OK to press.
        {P::Editor, "uploaddowndlg.ui", "EditorTransfer", "labeleditor::UploadDownDlg", commOnLoopback,
         menuCommand("actionDownload_label"), {{"labeleditor::YxCommunicationConfig", "OKBtn"}}, "cancelBtn", nullptr},
        {P::Editor, "qrcodesetdialog.ui", "QrCode", "QRCodeSetDialog", sampleLabel,
         [](ProgramRun &run) {
             // The property panel, and its QR code button, serve the label's
             // components: a label with components is opened first.
             run.prompt.fileNames << QDir::current().filePath(QStringLiteral("shop.scr"));
             QVERIFY(run.trigger("actionOpen"));
             QVERIFY(clickButton(run.mainWindow(), QStringLiteral("QRCodeConfigBtn")));
         },
         {}, nullptr, nullptr},
    };
    return cases;
}

// Designer forms that no row opens, with the reason.
const QList<LeftOut> &leftOutForms() {
    static const QList<LeftOut> forms = {
        {"mainwindow.ui", "the manager's main window: closing it ends the program, after the save question"},
        {"labelmainwindow.ui", "the label editor's main window: closing it ends the program"},
        {"logindialog.ui", "the login lock: leaving it without the password ends the program on purpose"},
        {"quitpromptwindow.ui", "asked only by the login lock, whose Exit ends the program on purpose"},
    };
    return forms;
}

// The program ends when the last window that keeps it alive closes: a
// parentless window with the quit-on-close attribute. Every time a window
// hides, one of them must still be shown.
class ProgramAliveWatch : public QObject {
public:
    ProgramAliveWatch() { qApp->installEventFilter(this); }
    ~ProgramAliveWatch() override { qApp->removeEventFilter(this); }
    QStringList endings;

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        if (event->type() == QEvent::Hide) {
            auto *w = qobject_cast<QWidget *>(object);
            if (w && w->isWindow() && !anyWindowKeepsProgram())
                endings << QStringLiteral("%1 hid and no window was left").arg(w->metaObject()->className());
        }
        return false;
    }

private:
    static bool anyWindowKeepsProgram() {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose))
                return true;
        }
        return false;
    }
};

// ---- the editors: a question before unsaved work is dropped, and only then --

// How a row closes an editor: "Esc", "close button", else a button or an
// action of that object name. `hides`: the way hides the window (the
// manager's Exit ends the event loop instead).
struct CloseWay {
    const char *how;
    bool hides;
};

// A window that edits a document of its own. `open` shows it (the hotkey
// editor runs modally: the row acts inside it) or, for a main window, runs
// the program a while without editing anything; `edit` changes the document
// as a user does; `question` is its save question ("title|text") and
// `discard` the answer that drops the edit; `saved`, when set, tells
// whether the edit reached the file after the answer Save.
struct EditorCase {
    Program program;
    QString name;
    const char *windowClass; // nullptr: the main window
    std::function<void(ProgramFolder &)> prepare;
    std::function<void(ProgramRun &)> open;
    std::function<void(QWidget *)> edit;
    QList<CloseWay> ways;
    QString question;
    QMessageBox::StandardButton discard;
    std::function<bool(ProgramFolder &)> saved;
};

// Key 3 of the hotkey sheet takes "PLU 1", chosen as the user does: the
// key clicked, the name picked in the first page's list.
void putPlu1OnKey3(QWidget *editor) {
    auto *view = editor->findChild<QListView *>(QStringLiteral("listView"));
    auto *names = editor->findChild<QComboBox *>(QStringLiteral("Name1_Box"));
    QVERIFY(view && names && view->model()->rowCount() > 2);
    const QModelIndex key3 = view->model()->index(2, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(key3).center());
    QVERIFY(view->selectionModel()->isSelected(key3));
    const int plu1 = names->findText(QStringLiteral("PLU 1"));
    QVERIFY(plu1 >= 0);
    names->setCurrentIndex(plu1);
}

bool key3HoldsPlu1(ProgramFolder &folder) {
    QFile file(folder.file(QStringLiteral("shop.key")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    return lines.size() > 2 && lines.at(2).trimmed() == "1";
}

// A cell of the table of scales typed into as a user does.
void typeScaleName(QWidget *main) {
    auto *view = main->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    QVERIFY(view);
    const QModelIndex cell = view->model()->index(0, ColScaleName);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
    view->edit(cell);
    QWidget *editor = QApplication::focusWidget();
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("Scale 9"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    QCOMPARE(view->model()->index(0, ColScaleName).data().toString(), QStringLiteral("Scale 9"));
}

// A run of the manager that edits nothing: cells clicked, a file cell
// opened and its window closed.
void clickAroundTheTable(ProgramRun &run) {
    auto *view = run.mainWindow()->findChild<QTableView *>(QStringLiteral("TABLEVW_SHOW"));
    QVERIFY(view);
    for (int column : {int(ColScaleName), int(ColAddress), int(ColPluFile), int(ColLabelD0)}) {
        const QModelIndex cell = view->model()->index(1, column);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
        settle();
    }
}

// A run of the label editor that edits nothing: "Download label" opened
// and cancelled.
void cancelDownloadLabel(ProgramRun &run) {
    bool cancelled = false;
    whenWindowShown("labeleditor::YxCommunicationConfig",
                    [&cancelled](QWidget *w) { cancelled = clickButton(w, QStringLiteral("CancelBtn")); });
    QVERIFY(run.trigger("actionDownload_label"));
    QTRY_VERIFY_WITH_TIMEOUT(cancelled, 20000);
    settle();
}

void changeFontSize(QWidget *editor) {
    auto *size = editor->findChild<QComboBox *>(QStringLiteral("m_fontSizeBox"));
    QVERIFY(size && size->count() > 1);
    size->setCurrentIndex(size->currentIndex() == 0 ? 1 : 0);
}

const QList<EditorCase> &editorCases() {
    using P = Program;
    static const QList<EditorCase> cases = {
        {P::Manager, "HotkeyEditor", "YxSetHotKey", hotkeyFilesWithKeys, openHotkeyEditor, putPlu1OnKey3,
         {{"Esc", true}, {"close button", true}, {"CLOSE_BTN", true}},
         "Info|Do you want to save your changes?", QMessageBox::Discard, key3HoldsPlu1},
        {P::Manager, "Manager", nullptr, nullptr, clickAroundTheTable, typeScaleName,
         {{"close button", true}, {"actionExit", false}}, "Info|Do you want to save your changes?", QMessageBox::No,
         nullptr},
        {P::Editor, "LabelEditor", nullptr, nullptr, cancelDownloadLabel, changeFontSize,
         {{"close button", true}, {"actionExit", true}}, "Info|Do you want to save the current file?",
         QMessageBox::No, nullptr},
    };
    return cases;
}

enum class EditState { Unchanged, ChangedDiscarded, ChangedSaved };

void closeBy(QWidget *w, const char *how) {
    const QLatin1String way(how);
    if (way == QLatin1String("Esc"))
        pressEscape(w);
    else if (way == QLatin1String("close button"))
        pressCloseButton(w);
    else if (QAction *action = w->findChild<QAction *>(way)) {
        // Under the application's own loop, as a user's command runs: an
        // Exit that quits ends that loop, and the next row starts afresh.
        QTimer::singleShot(0, qApp, [action] {
            action->trigger();
            QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
    }
    else
        QVERIFY2(clickButton(w, way), how);
    settle();
}

} // namespace

class TstWindowsClose : public QObject {
    Q_OBJECT
public:
    // The windows are laid out at 96 dots per inch whatever the display says.
    TstWindowsClose() { QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true); }

private slots:
    void everyFormListed();
    void closeKeepsProgram_data();
    void closeKeepsProgram();
    void closeAsksOnlyWhenChanged_data();
    void closeAsksOnlyWhenChanged();
};

void TstWindowsClose::everyFormListed() {
    QStringList rowForms;
    for (const WindowCase &c : windowCases())
        rowForms << c.form;
    const QString problem = formCoverageProblem(rowForms, leftOutForms());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TstWindowsClose::closeKeepsProgram_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("way");
    const QList<WindowCase> &cases = windowCases();
    for (int i = 0; i < cases.size(); ++i) {
        const WindowCase &c = cases.at(i);
        for (Way way : {Way::Esc, Way::CloseButton, Way::Cancel, Way::Ok}) {
            if ((way == Way::Cancel && !c.cancel) || (way == Way::Ok && !c.ok))
                continue;
            QTest::addRow("%s %s", qPrintable(c.name), wayName(way)) << i << int(way);
        }
    }
}

void TstWindowsClose::closeKeepsProgram() {
    QFETCH(int, index);
    QFETCH(int, way);
    const WindowCase &c = windowCases().at(index);
    const Way how = Way(way);

    ProgramFolder folder;
    QVERIFY(folder.isValid());
    // A scale that takes the connection and never answers: a job started
    // runs until the user stops it or its reply time runs out.
    QTcpServer silentScale;
    QVERIFY(silentScale.listen(QHostAddress::LocalHost, 0));
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("ScaleLibrary/TcpPort"), silentScale.serverPort());
    folder.setValue(QStringLiteral("SYSTEM.CFG"), QStringLiteral("ScaleLibrary/ReplyTimeoutMs"), 3000);
    if (c.prepare)
        c.prepare(folder);
    if (QTest::currentTestFailed())
        return;
    ProgramRun run(c.program, folder);
    QWidget *main = run.mainWindow();
    QVERIFY(main && main->isVisible());

    ProgramAliveWatch watch;
    QStringList problems;
    QPointer<QWidget> target;
    bool acted = false;

    const WindowSteps between(c.through, &problems);
    bool sweeping = false;
    whenWindowShown(c.windowClass, [&](QWidget *w) {
        target = w;
        // What the action opens in turn (OK starting a job) is closed
        // while the action still runs.
        sweeping = true;
        switch (how) {
        case Way::Esc:
            pressEscape(w);
            break;
        case Way::CloseButton:
            pressCloseButton(w);
            break;
        case Way::Cancel:
        case Way::Ok: {
            // A button that waits for something (a progress window's OK
            // comes with the job's end) is pressed once it is offered.
            const QString name = QLatin1String(how == Way::Ok ? c.ok : c.cancel);
            QElapsedTimer clock;
            clock.start();
            QWidget *button = windowButton(w, name);
            while (button && !button->isEnabled() && clock.elapsed() < 20000) {
                QTest::qWait(20);
                button = windowButton(w, name);
            }
            if (!clickButton(w, name))
                problems << QStringLiteral("no button %1 to click").arg(name);
            break;
        }
        }
        settle();
        if ((how == Way::CloseButton || how == Way::Cancel) && target && target->isVisible())
            problems << QStringLiteral("the window stayed open");
        acted = true;
    });

    // After the window was closed, whatever it opened next (a transfer, a
    // progress window) or left open (OK of a window that stays) is closed
    // as its close button closes it, so that the command returns.
    WindowSweeper sweeper([&](QWidget *w) {
        return !sweeping || (w == target && !acted) || w == main || between.contains(w);
    });
    sweeper.start();

    c.open(run);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(acted, "the window never came up", 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!visibleWindow("QDialog", main), 20000);
    sweeper.stop();
    settle();

    problems << sweeper.refusals();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    QVERIFY2(watch.endings.isEmpty(),
             qPrintable(QStringLiteral("the program would have ended: ") + watch.endings.join(QStringLiteral("; "))));
    QVERIFY2(main->isVisible(), "the main window is not shown again");
}


void TstWindowsClose::closeAsksOnlyWhenChanged_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("state");
    const QList<EditorCase> &cases = editorCases();
    for (int i = 0; i < cases.size(); ++i) {
        const EditorCase &c = cases.at(i);
        for (int w = 0; w < c.ways.size(); ++w) {
            const QByteArray name = (c.name + QLatin1Char(' ') + QLatin1String(c.ways.at(w).how)).toUtf8();
            QTest::addRow("%s, unchanged", name.constData()) << i << w << int(EditState::Unchanged);
            QTest::addRow("%s, changed: Cancel, then discarded", name.constData())
                << i << w << int(EditState::ChangedDiscarded);
            if (c.saved)
                QTest::addRow("%s, changed: saved", name.constData()) << i << w << int(EditState::ChangedSaved);
        }
    }
}

// Closing an editor with unsaved changes asks its save question (Cancel
// keeps the window and the edit, the discard answer closes it without a
// write, Save writes the edit); without a change it asks nothing.
void TstWindowsClose::closeAsksOnlyWhenChanged() {
    QFETCH(int, index);
    QFETCH(int, way);
    QFETCH(int, state);
    const EditorCase &c = editorCases().at(index);
    const CloseWay &closing = c.ways.at(way);
    const EditState edit = EditState(state);

    ProgramFolder folder;
    QVERIFY(folder.isValid());
    if (c.prepare)
        c.prepare(folder);
    if (QTest::currentTestFailed())
        return;
    const QString keyFile = folder.file(QStringLiteral("shop.key"));
    QFile before(keyFile);
    const QByteArray keysBefore = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();
    before.close();

    ProgramRun run(c.program, folder);
    QWidget *main = run.mainWindow();
    QVERIFY(main && main->isVisible());

    QStringList problems;
    bool acted = false;
    auto act = [&](QWidget *w) {
        acted = true;
        if (edit != EditState::Unchanged) {
            c.edit(w);
            if (QTest::currentTestFailed())
                return;
        }
        settle();
        run.prompt.messages.clear();
        if (edit == EditState::ChangedDiscarded) {
            run.prompt.answers << QMessageBox::Cancel;
            closeBy(w, closing.how);
            if (run.prompt.messages != QStringList{c.question})
                problems << QStringLiteral("asked %1 instead of the save question")
                                .arg(run.prompt.messages.join(QStringLiteral("; ")));
            if (!w->isVisible())
                problems << QStringLiteral("Cancel did not keep the window");
            run.prompt.messages.clear();
            run.prompt.answers << c.discard;
        } else if (edit == EditState::ChangedSaved) {
            run.prompt.answers << QMessageBox::Save;
        }
        closeBy(w, closing.how);
        const QStringList asked = run.prompt.messages.filter(c.question.section(QLatin1Char('|'), 1));
        if (edit == EditState::Unchanged && !run.prompt.messages.isEmpty())
            problems << QStringLiteral("asked without a change: ") + run.prompt.messages.join(QStringLiteral("; "));
        if (edit != EditState::Unchanged && asked.size() != 1)
            problems << QStringLiteral("the save question came %1 times: %2")
                            .arg(asked.size())
                            .arg(run.prompt.messages.join(QStringLiteral("; ")));
        if (closing.hides && w->isVisible()) {
            problems << QStringLiteral("the window stayed open");
            w->hide();
        }
    };

    if (c.windowClass) {
        whenWindowShown(c.windowClass, act);
        c.open(run);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2_WITH_TIMEOUT(acted, "the editor never came up", 20000);
    } else {
        c.open(run);
        if (QTest::currentTestFailed())
            return;
        act(main);
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    if (c.saved) {
        QFile after(keyFile);
        const QByteArray keysAfter = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
        if (edit == EditState::ChangedSaved)
            QVERIFY2(c.saved(folder), "Save did not write the edit");
        else
            QVERIFY2(keysAfter == keysBefore, "the file changed without a Save");
    }
}

GLOBALAPP_TEST_MAIN(TstWindowsClose)

#include "tst_windows_close.moc"
