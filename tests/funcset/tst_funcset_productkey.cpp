// The product key dialog: what typing accepts, which empty field is named,
// the identity text, the JSON paste, and the device secret that shows only
// while it is being edited.
#include "fixture_funcsetwindows.h"

#include "funcset/ui/setproductkeysndialog.h"

#include "../common/screenshot.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace fswin;

namespace {

// Matches the object name exactly, so each string here, spelling included, must equal the name set
// in the dialog. A mismatch gives a null pointer that the callers use directly.
QLineEdit *edit(QWidget *dlg, const char *name) {
    return dlg->findChild<QLineEdit *>(QLatin1String(name));
}

// Joins the texts as key|name|secret, so one comparison covers all three fields: untouched
// starting values read "old|oldN|oldS" and three empty fields read "||".
QString fields(QWidget *dlg) {
    return edit(dlg, "edtProdutKey")->text() + QLatin1Char('|') + edit(dlg, "edtProductSN")->text() +
           QLatin1Char('|') + edit(dlg, "edtDevSecret")->text();
}

// Types text as key presses with their characters (QTest's key clicks know
// only ASCII).
void typeText(QWidget *w, const QString &text) {
    for (const QChar ch : text) {
        // For ASCII letters and digits the Qt key code equals the upper-case character, e.g. 'a'
        // gives 0x41, Qt::Key_A. Other characters get Key_unknown, which does no harm because a
        // line edit inserts the event's text and not its key code.
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // sendEvent delivers at once and leaves ownership with the caller. The event can therefore
        // live on the stack, and the field's text is up to date when the call returns.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Keyboard focus takes effect only in the active window, so tests that depend on hasFocus() or
// focus changes call this first. A failing QVERIFY returns from this helper alone; the calling
// test goes on with the failure recorded.
void showActive(QDialog &dlg) {
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
}

} // namespace

class TstFuncsetProductKey : public QObject {
    Q_OBJECT
private slots:
    void typingAcceptsLettersAndDigitsOnly_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Three fields with four inputs each give twelve rows, so a filter missing on one field
        // shows up under that field's name.
        for (const char *field : {"edtProdutKey", "edtProductSN", "edtDevSecret"}) {
            QTest::newRow(qPrintable(QString("%1 letters and digits").arg(field))) << field << "aZ09x"
                                                                                   << "aZ09x";
            QTest::newRow(qPrintable(QString("%1 blank").arg(field))) << field << "ab cd"
                                                                      << "abcd";
            QTest::newRow(qPrintable(QString("%1 hyphen").arg(field))) << field << "ab-cd"
                                                                       << "abcd";
            // The two escaped bytes are one character, a letter in Unicode. Dropping it shows that
            // the filter means ASCII letters and not whatever QChar::isLetter() accepts.
            QTest::newRow(qPrintable(QString("%1 non-ASCII letter").arg(field)))
                << field << QString::fromUtf8("a\xc3\xa4z") << "az";
        }
    }
    void typingAcceptsLettersAndDigitsOnly() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Declared before the dialog, so the fixture is destroyed after it.
        Fixture fx;
        QVERIFY(fx.setUp());
        SetProductKeySNDialog dlg;
        showActive(dlg);
        QLineEdit *e = edit(&dlg, qPrintable(field));
        e->setFocus();
        typeText(e, typed);
        QCOMPARE(e->text(), kept);
    }

    // Only the first empty field is named; blanks count as empty.
    void emptyFieldStopsTheDownload_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secret");
        // An empty message stands for a passing check; the test derives the expected return value
        // and message count from it.
        QTest::addColumn<QString>("message");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "Info|<Product Key>Cannot be empty";
        // The blank before ">" belongs to the expected text: the field's label reads "Product SN "
        // with that blank, as the screenshot test confirms.
        QTest::newRow("serial empty") << "K1"
                                      << ""
                                      << "S1"
                                      << "Info|<Product SN >Cannot be empty";
        QTest::newRow("secret empty") << "K1"
                                      << "N1"
                                      << ""
                                      << "Info|<Device Secret>Cannot be empty";
        QTest::newRow("secret blanks") << "K1"
                                       << "N1"
                                       << "   "
                                       << "Info|<Device Secret>Cannot be empty";
        // Two fields fail here, but the key is checked first, so its message alone appears.
        QTest::newRow("key blanks, secret empty") << " "
                                                  << "N1"
                                                  << ""
                                                  << "Info|<Product Key>Cannot be empty";
        QTest::newRow("all filled") << "K1"
                                    << "N1"
                                    << "S1"
                                    << "";
    }
    void emptyFieldStopsTheDownload() {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(QString, secret);
        QFETCH(QString, message);
        Fixture fx;
        QVERIFY(fx.setUp());
        SetProductKeySNDialog dlg;
        // setText() does not run a validator, which is how blanks get into fields that refuse them
        // when typed.
        edit(&dlg, "edtProdutKey")->setText(key);
        edit(&dlg, "edtProductSN")->setText(name);
        edit(&dlg, "edtDevSecret")->setText(secret);
        QCOMPARE(dlg.checkInputs(), message.isEmpty());
        QCOMPARE(fx.prompt.messages, message.isEmpty() ? QStringList() : QStringList{message});
        // Without a main window Download stops after the check, fields as they were.
        fx.prompt.messages.clear();
        // The click runs the same check again. As the list was cleared, one message is expected
        // for a failing row and none for a filled one.
        dlg.findChild<QPushButton *>("btnDownLoad")->click();
        QCOMPARE(fx.prompt.messages.size(), message.isEmpty() ? 0 : 1);
        // The comparison uses the raw input, so blanks such as "   " must still be there: the
        // check may not trim what the user sees.
        QCOMPARE(fields(&dlg), key + "|" + name + "|" + secret);
    }

    void identityTextIsIndentedJsonInKeyOrder() {
        // The arguments come as key, name, secret while the output is sorted by JSON key. Three
        // distinct values make any swap visible, and the exact match covers the four-space indent
        // and the final newline.
        QCOMPARE(SetProductKeySNDialog::identityJson("PK1", "DN2", "DS3"),
                 QStringLiteral("{\n"
                                "    \"DeviceName\": \"DN2\",\n"
                                "    \"DeviceSecret\": \"DS3\",\n"
                                "    \"ProductKey\": \"PK1\"\n"
                                "}\n"));
    }

    void pasteFillsFromJson_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected"); // key|name|secret after the paste into the key field
        // The hyphen and the blank would be refused when typed, yet the fill must keep them.
        const QString json = "{\"ProductKey\":\"a1-b2\",\"DeviceName\":\"dev 7\",\"DeviceSecret\":\"s3\"}";
        QTest::newRow("JSON with all three keys, refused characters too")
            << json << int(Qt::ControlModifier) << "a1-b2|dev 7|s3";
        // A JSON number is not a string, so the key field ends up empty while the other two are
        // filled.
        QTest::newRow("JSON with a number value")
            << "{\"ProductKey\":5,\"DeviceName\":\"n\",\"DeviceSecret\":\"s\"}" << int(Qt::ControlModifier)
            << "|n|s";
        // The text goes in at the cursor, after "old", which gives "oldPlain42".
        QTest::newRow("plain text lacking the keys pastes as usual")
            << "Plain42" << int(Qt::ControlModifier) << "oldPlain42|oldN|oldS";
        // With one of the three names absent this counts as plain text, and its braces and quotes
        // make the field refuse the whole paste.
        QTest::newRow("one key name missing: ordinary paste, refused")
            << "{\"ProductKey\":\"a\",\"DeviceName\":\"b\"}" << int(Qt::ControlModifier) << "old|oldN|oldS";
        // All three names occur, so the fill is chosen, but parsing yields no object and each
        // value comes out empty.
        QTest::newRow("markers but no JSON object clears the fields")
            << "{ProductKey DeviceName DeviceSecret}" << int(Qt::ControlModifier) << "||";
        QTest::newRow("Ctrl+Shift+V never fills")
            << json << int(Qt::ControlModifier | Qt::ShiftModifier) << "old|oldN|oldS";
    }
    void pasteFillsFromJson() {
        QFETCH(QString, clipboard);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        Fixture fx;
        QVERIFY(fx.setUp());
        SetProductKeySNDialog dlg;
        // Distinct starting values tell the outcomes apart: filled, cleared, appended to or left
        // alone.
        edit(&dlg, "edtProdutKey")->setText("old");
        edit(&dlg, "edtProductSN")->setText("oldN");
        edit(&dlg, "edtDevSecret")->setText("oldS");
        showActive(dlg);
        QLineEdit *key = edit(&dlg, "edtProdutKey");
        key->setFocus();
        // Puts the cursor at the end with nothing selected; a selection would be replaced by the
        // paste and "old" would be lost.
        key->end(false);
        QApplication::clipboard()->setText(clipboard);
        QTest::keyClick(key, Qt::Key_V, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(fields(&dlg), expected);
    }

    // The device secret shows its text only while it has the focus.
    void secretShowsOnlyWhileEdited() {
        Fixture fx;
        QVERIFY(fx.setUp());
        SetProductKeySNDialog dlg;
        QLineEdit *secret = edit(&dlg, "edtDevSecret");
        secret->setText("s3cret");
        // The masking must hold before the dialog is first shown, not just after a focus change.
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        showActive(dlg);
        // Moves the focus away explicitly, so the result does not depend on which widget the
        // dialog focuses when it opens.
        edit(&dlg, "edtProdutKey")->setFocus();
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        secret->setFocus();
        QVERIFY(secret->hasFocus());
        QCOMPARE(secret->echoMode(), QLineEdit::Normal);
        // setText() left the cursor at the end, so the X is appended. This proves that switching
        // the echo mode neither clears nor selects the text.
        QTest::keyClicks(secret, "X");
        QCOMPARE(secret->text(), QStringLiteral("s3cretX"));
        edit(&dlg, "edtProductSN")->setFocus();
        QCOMPARE(secret->echoMode(), QLineEdit::Password);
        QCOMPARE(secret->text(), QStringLiteral("s3cretX"));
        // displayText() returns what is drawn, here mask characters, while text() still holds the
        // real secret.
        QCOMPARE(secret->displayText().contains("s3cret"), false);
    }

    void clearEmptiesEveryField() {
        Fixture fx;
        QVERIFY(fx.setUp());
        SetProductKeySNDialog dlg;
        edit(&dlg, "edtProdutKey")->setText("a");
        edit(&dlg, "edtProductSN")->setText("b");
        edit(&dlg, "edtDevSecret")->setText("c");
        dlg.findChild<QPushButton *>("btnClear")->click();
        QCOMPARE(fields(&dlg), QStringLiteral("||"));
    }

    void screenshot() {
        Fixture fx;
        QVERIFY(fx.setUp());
        SetProductKeySNDialog dlg;
        edit(&dlg, "edtProdutKey")->setText("a1b2c3d4e5");
        edit(&dlg, "edtProductSN")->setText("VKT500SCALE01");
        edit(&dlg, "edtDevSecret")->setText("9f8e7d6c5b4a");
        showActive(dlg);
        // Focus on a button keeps the secret masked in the picture and leaves no text cursor in a
        // field.
        dlg.findChild<QPushButton *>("btnDownLoad")->setFocus();
        // Pins the exact layout size, so a change to the dialog's geometry must be made here as
        // well.
        QCOMPARE(dlg.size(), QSize(497, 295));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Download the product key information"));
        for (const char *name :
             {"lblProdutKey", "lblProductSN", "lblDevSecret", "btnClear", "btnDownLoad", "btnClose"})
            QVERIFY2(dlg.findChild<QWidget *>(name)->isVisible(), name);
        QCOMPARE(dlg.findChild<QLabel *>("lblProductSN")->text(), QStringLiteral("Product SN "));
        QVERIFY(!saveScreenshot(&dlg, QStringLiteral("SetProductKeySNDialog")).isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstFuncsetProductKey)
#include "tst_funcset_productkey.moc"
