// The label size dialog: its range checks, what it keeps on Cancel, what the
// edits let a user type, and its look.

#include "labeleditor/labelrules.h"
#include "app/ui/prompt.h"
#include "screenshot.h"
#include "labeleditor/yxnewdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using labeleditor::YxNewDialog;

namespace {
// Records "<title>|<text>" of every message box and answers Ok.
class NewDialogPrompt : public Prompt {
public:
    // Installs the recorder for as long as the object lives. Tests declare it before the dialog,
    // so it is destroyed after the dialog and is still there for a message at any point of the
    // dialog's life.
    NewDialogPrompt() { setPrompt(this); }
    // Clears the pointer, so that no later test's message reaches a destroyed recorder.
    ~NewDialogPrompt() override { setPrompt(nullptr); }
    QStringList messages;
    QList<Kind> kinds;
    QMessageBox::StandardButton message(QWidget *, Kind kind, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override {
        // Both lists grow by one entry per message, so the same index in each describes the same
        // box.
        kinds << kind;
        messages << title + "|" + text;
        return QMessageBox::Ok;
    }
    // The file pickers answer with nothing, as Qt's own file dialogs do when cancelled.
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QStringList openFileNames(QWidget *, const QString &, const QString &, const QString &) override {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return {}; }
};

// Looks the edit up by object name and type. The name must match the form exactly, including the
// spelling "HightEdit"; findChild returns null otherwise, and callers use the result directly.
QLineEdit *edit(QDialog &d, const char *name) {
    return d.findChild<QLineEdit *>(name);
}
QPushButton *button(QDialog &d, const char *name) {
    return d.findChild<QPushButton *>(name);
}

// The width message for a limit of 56. Rows with another limit spell out their own text, since the
// message names the limit in force.
const QString widthMessage56 = QStringLiteral("Error|Width must be between 30mm and 56mm!");
// Compared character by character, so the spelling "Hight" has to stay the same here and in the
// dialog.
const QString heightMessage = QStringLiteral("Error|Hight must be between 15mm and 140mm!");
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table, and the slot of the same name without the suffix then runs once per row.
class TestNewDialog : public QObject {
    Q_OBJECT
private slots:
    void rangeRules_data();
    void rangeRules();
    void okButton_data();
    void okButton();
    void startsAt56By40();
    void editsTakeDigitsOnly_data();
    void editsTakeDigitsOnly();
    void rejectedWaysKeepValues_data();
    void rejectedWaysKeepValues();
    void keptDialogRemembersLargestWidth();
    void screenshot();
};

void TestNewDialog::rangeRules_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("maxW");
    QTest::addColumn<int>("expected");
    using C = labeleditor::LabelSizeCheck;
    // Both ends of each range are allowed: 30 and 56 pass for the width, 15 and 140 for the
    // height, while one step beyond gives the matching error.
    QTest::newRow("smallest") << 30 << 15 << 56 << int(C::Ok);
    QTest::newRow("largest") << 56 << 140 << 56 << int(C::Ok);
    QTest::newRow("width 29") << 29 << 40 << 56 << int(C::BadWidth);
    QTest::newRow("width 57") << 57 << 40 << 56 << int(C::BadWidth);
    // The third value lowers the upper width limit: with 47, a width of 47 still passes and 48
    // fails, although 48 would pass with 56.
    QTest::newRow("F0 bound 47") << 47 << 40 << 47 << int(C::Ok);
    QTest::newRow("F0 48 over 47") << 48 << 40 << 47 << int(C::BadWidth);
    QTest::newRow("height 14") << 40 << 14 << 56 << int(C::BadHeight);
    QTest::newRow("height 141") << 40 << 141 << 56 << int(C::BadHeight);
    QTest::newRow("both bad: width first") << 0 << 0 << 56 << int(C::BadWidth);
    // No edition's largest width goes past the largest label, 80 mm.
    QTest::newRow("F0 largest 120: 80") << 80 << 140 << 120 << int(C::Ok);
    QTest::newRow("F0 largest 120: 81") << 81 << 40 << 120 << int(C::BadWidth);
}

void TestNewDialog::rangeRules() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, maxW);
    QFETCH(int, expected);
    // The enum is cast to int because the table's column holds ints.
    QCOMPARE(int(labeleditor::checkLabelSize(w, h, maxW)), expected);
}

void TestNewDialog::okButton_data() {
    QTest::addColumn<QString>("widthText");
    QTest::addColumn<QString>("heightText");
    QTest::addColumn<int>("maxW");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("30 x 15") << "30"
                             << "15" << 56 << QString();
    QTest::newRow("56 x 140") << "56"
                              << "140" << 56 << QString();
    QTest::newRow("29") << "29"
                        << "40" << 56 << widthMessage56;
    QTest::newRow("57") << "57"
                        << "40" << 56 << widthMessage56;
    QTest::newRow("height 14") << "40"
                               << "14" << 56 << heightMessage;
    QTest::newRow("height 141") << "40"
                                << "141" << 56 << heightMessage;
    // Both values are out of range (10 is under 30, 500 over 140), yet only the width message is
    // expected.
    QTest::newRow("both bad") << "10"
                              << "500" << 56 << widthMessage56;
    // An empty edit gets the ordinary range message, not one of its own.
    QTest::newRow("empty width") << ""
                                 << "40" << 56 << widthMessage56;
    QTest::newRow("empty height") << "40"
                                  << "" << 56 << heightMessage;
    // Leading zeros do not mean octal: "0040" is kept as 40 and "0020" as 20.
    QTest::newRow("leading zeros") << "0040"
                                   << "0020" << 56 << QString();
    QTest::newRow("largest 47: 48") << "48"
                                    << "40" << 47
                                    << QStringLiteral("Error|Width must be between 30mm and 47mm!");
    // A largest width past the largest label: the message names 80 mm.
    QTest::newRow("largest 120: 80 x 140") << "80"
                                           << "140" << 120 << QString();
    QTest::newRow("largest 120: 81") << "81"
                                     << "40" << 120
                                     << QStringLiteral("Error|Width must be between 30mm and 80mm!");
}

void TestNewDialog::okButton() {
    QFETCH(QString, widthText);
    QFETCH(QString, heightText);
    QFETCH(int, maxW);
    QFETCH(QString, message);
    NewDialogPrompt p;
    YxNewDialog d;
    d.setMaxWidth(maxW);
    // No accepted row uses a width of 50 or a height of 30, so the getters show whether OK
    // replaced the values or left them alone.
    d.setWidth(50);
    d.setHeight(30);
    d.show();
    edit(d, "WidthEdit")->setText(widthText);
    edit(d, "HightEdit")->setText(heightText);
    // The click is handled before mouseClick returns, and show() does not block as exec() would,
    // so the result can be read straight away.
    QTest::mouseClick(button(d, "NewFinishBtn"), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(p.messages.isEmpty());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(d.getWidth(), widthText.toInt());
        QCOMPARE(d.getHeight(), heightText.toInt());
    } else {
        // Comparing the whole list also proves that there was exactly one message.
        QCOMPARE(p.messages, QStringList{message});
        QCOMPARE(p.kinds.value(0), Prompt::Kind::Critical);
        QVERIFY(d.isVisible()); // stays open for a correction
        // A refused OK must not store what was typed: the getters still give the values set before
        // the click.
        QCOMPARE(d.getWidth(), 50);
        QCOMPARE(d.getHeight(), 30);
        QCOMPARE(edit(d, "WidthEdit")->text(), widthText); // the user's text stays
    }
}

void TestNewDialog::startsAt56By40() {
    YxNewDialog d;
    QCOMPARE(d.objectName(), QStringLiteral("YxNewDialog"));
    QCOMPARE(edit(d, "WidthEdit")->text(), QStringLiteral("56"));
    QCOMPARE(edit(d, "HightEdit")->text(), QStringLiteral("40"));
    QCOMPARE(d.getWidth(), 56);
    QCOMPARE(d.getHeight(), 40);
    QCOMPARE(d.maxWidth(), 56);
    QCOMPARE(d.windowFlags() & Qt::WindowCloseButtonHint, Qt::WindowCloseButtonHint);
    // The hint combines the minimize and maximize bits, so this demands that neither is set.
    QVERIFY(!(d.windowFlags() & Qt::WindowMinMaxButtonsHint));
}

void TestNewDialog::editsTakeDigitsOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("digits") << "42"
                            << "42";
    // Only the 4 and the 2 get through; letters, signs, the space and the point are dropped one by
    // one, without stopping the digits after them.
    QTest::newRow("letters and signs dropped") << "a4-b+2 ."
                                               << "42";
    QTest::newRow("at most eight") << "1234567890"
                                   << "12345678";
}

void TestNewDialog::editsTakeDigitsOnly() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    YxNewDialog d;
    d.show();
    for (const char *name : {"WidthEdit", "HightEdit"}) {
        QLineEdit *e = edit(d, name);
        // A new dialog already shows 56 and 40, which would otherwise mix with the typed text.
        e->clear();
        e->setFocus();
        // Sends real key presses, because setText would bypass an edit's validator.
        QTest::keyClicks(e, typed);
        QCOMPARE(e->text(), shown);
    }
}

void TestNewDialog::rejectedWaysKeepValues_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel button") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close button") << 2;
}

void TestNewDialog::rejectedWaysKeepValues() {
    QFETCH(int, way);
    NewDialogPrompt p;
    YxNewDialog d;
    // 44 x 33 differs from both the starting 56 x 40 and the 50 x 20 entered below, so a reset and
    // a wrongly stored entry would each show up.
    d.setWidth(44);
    d.setHeight(33);
    d.open();
    edit(d, "WidthEdit")->setText("50");
    edit(d, "HightEdit")->setText("20");
    if (way == 0)
        QTest::mouseClick(button(d, "NewCancelBtn"), Qt::LeftButton);
    else if (way == 1)
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        d.close();
    // Rejected is 0, which is also the result before the dialog closes, so the visibility check
    // that follows is what proves it closed.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
    QCOMPARE(d.getWidth(), 44);
    QCOMPARE(d.getHeight(), 33);
    QVERIFY(p.messages.isEmpty());
}

void TestNewDialog::keptDialogRemembersLargestWidth() {
    // The new-label command keeps one dialog: a largest width set for an F
    // kind holds until it is set again, and the setters do not check.
    NewDialogPrompt p;
    YxNewDialog d;
    d.setMaxWidth(47);
    d.setWidth(56); // not checked here
    QCOMPARE(edit(d, "WidthEdit")->text(), QStringLiteral("56"));
    d.show();
    QTest::mouseClick(button(d, "NewFinishBtn"), Qt::LeftButton);
    QCOMPARE(p.messages, QStringList{QStringLiteral("Error|Width must be between 30mm and 47mm!")});
    // The refusal left the dialog open, so the same window can be corrected and OK clicked again;
    // 47 is exactly the limit and passes.
    d.setWidth(47);
    QTest::mouseClick(button(d, "NewFinishBtn"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.maxWidth(), 47);
}

void TestNewDialog::screenshot() {
    YxNewDialog d;
    d.setWindowTitle(QStringLiteral("Custom label size"));
    d.setWidth(50);
    d.setHeight(30);
    d.show();
    // Geometry is read only once the window is really on screen and its layout has settled.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.size(), QSize(386, 239));
    // Minimum and maximum equal the current size, so the user cannot resize the dialog.
    QCOMPARE(d.minimumSize(), QSize(386, 239));
    QCOMPARE(d.maximumSize(), QSize(386, 239));
    struct Expect {
        const char *name;
        QRect geometry;
        const char *text;
    };
    // The captions end where the form puts them (x 151) but reach further
    // left, right-aligned, and are taller around the same middle: the fonts
    // here are wider and taller than the form's.
    const Expect labels[] = {{"WidthLabel", {20, 48, 131, 20}, "Label Width:"},
                             {"WidthUint", {280, 50, 54, 12}, "mm"},
                             {"HeightUnit", {280, 90, 54, 12}, "mm"},
                             {"HightLabel", {20, 88, 131, 20}, "Label Hight:"}};
    for (const Expect &e : labels) {
        auto *l = d.findChild<QLabel *>(e.name);
        // The name is given as the failure text because all rows share these lines. The null test
        // comes first, so the checks below can use the pointer.
        QVERIFY2(l && l->isVisible(), e.name);
        QCOMPARE(l->geometry(), e.geometry);
        QCOMPARE(l->text(), QString::fromLatin1(e.text));
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->width(), e.name); // not cut
    }
    QCOMPARE(edit(d, "WidthEdit")->geometry(), QRect(160, 50, 111, 20));
    QCOMPARE(edit(d, "HightEdit")->geometry(), QRect(160, 90, 111, 20));
    QCOMPARE(button(d, "NewFinishBtn")->text(), QStringLiteral("OK"));
    QCOMPARE(button(d, "NewCancelBtn")->text(), QStringLiteral("Cancel"));
    QCOMPARE(button(d, "NewFinishBtn")->geometry(), QRect(60, 160, 75, 23));
    QCOMPARE(button(d, "NewCancelBtn")->geometry(), QRect(220, 160, 75, 23));
    QVERIFY(!saveScreenshot(&d, "YxNewDialog").isEmpty());
}

// Supplies main() with an application object, which widgets need. The .moc include after it is
// required because a Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestNewDialog)
#include "tst_labeleditor_newdialog.moc"
