// The product key from the main window's menu to an emulated scale: the
// identity typed in the dialog reaches the scale chosen in the communication
// dialog; a cancelled choice sends nothing and keeps the text in the window.
#include "fixture_comm.h"
#include "fixture_funcsetwindows.h"

#include "manager/ui/mainwindow.h"
#include "funcset/ui/setproductkeysndialog.h"

#include <QAction>
#include <QDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Searches all descendants and yields null unless both the type and the object name match, so
// renaming a widget in either dialog means renaming it here too.
template <typename T> T *child(QWidget *w, const char *name) {
    return w->findChild<T *>(QLatin1String(name));
}

void typeIpAndOk(QWidget *config, const QString &ip) {
    auto *radio = child<QRadioButton>(config, "radioButtonIP");
    // Clicks near the left edge, where the radio indicator sits. A radio button takes clicks only
    // on its indicator and label, so the centre of a widely stretched one could miss.
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    child<QLineEdit>(config, "lineEditIPAddress")->setText(ip);
    QTest::mouseClick(child<QPushButton>(config, "OKBtn"), Qt::LeftButton);
}

} // namespace

class E2eFuncsetProductKey : public QObject {
    Q_OBJECT
private slots:
    // Runs after each data row and drops waits that never fired, for example when a check failed
    // before the dialog opened, so they cannot act on the next row's dialogs.
    void cleanup() { qDeleteAll(fswin::pendingWaits()->children()); }

    void menuToScale_data() {
        QTest::addColumn<bool>("chooseScale");
        QTest::newRow("scale chosen") << true;
        QTest::newRow("communication dialog cancelled") << false;
    }
    void menuToScale() {
        QFETCH(bool, chooseScale);
        CommFixture fx;
        QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
        MainWindow window;
        auto *action = window.findChild<QAction *>(QStringLiteral("actionDownload_Product_Key"));
        QVERIFY(action);

        QString fieldsAfter;
        bool reached = false;
        // Registered before the menu action is triggered, because trigger() returns only after the
        // modal dialog has closed. The lambda therefore runs while the locals it captures by
        // reference are alive.
        fswin::whenModal("SetProductKeySNDialog", [&](QWidget *dlg) {
            reached = true;
            child<QLineEdit>(dlg, "edtProdutKey")->setText("a1B2c3");
            child<QLineEdit>(dlg, "edtProductSN")->setText("SCALE07");
            child<QLineEdit>(dlg, "edtDevSecret")->setText("f00dBEEF");
            // The inner wait has to exist before btnDownLoad is clicked: that click opens the
            // communication dialog and comes back only once it is closed.
            fswin::whenModal("YxCommunicationConfig", [&](QWidget *config) {
                if (chooseScale)
                    typeIpAndOk(config, fx.scaleAddress());
                else
                    QTest::mouseClick(child<QPushButton>(config, "CancelBtn"), Qt::LeftButton);
            });
            child<QPushButton>(dlg, "btnDownLoad")->click();
            // The dialog stays open with its fields as they were.
            fieldsAfter = child<QLineEdit>(dlg, "edtProdutKey")->text() + "|" +
                          child<QLineEdit>(dlg, "edtProductSN")->text() + "|" +
                          child<QLineEdit>(dlg, "edtDevSecret")->text() + "|" +
                          (dlg->isVisible() ? "open" : "closed");
            child<QPushButton>(dlg, "btnClose")->click();
        });
        // Drops anything recorded during start-up, so the comparisons below see only what this run
        // reported.
        fx.recordingPrompt().messages.clear();
        action->trigger();
        QVERIFY(reached);
        QCOMPARE(fieldsAfter, QStringLiteral("a1B2c3|SCALE07|f00dBEEF|open"));

        const QString identity = SetProductKeySNDialog::identityJson("a1B2c3", "SCALE07", "f00dBEEF");
        // Holds for both rows: the window keeps the identity even when the choice of scale was
        // cancelled.
        QCOMPARE(window.productKeyJson(), identity);
        if (chooseScale) {
            QCOMPARE(fx.recordingPrompt().messages, QStringList{"information|Info|Communication End"});
            const QJsonObject held = fx.state().value("productKey").toObject();
            QCOMPARE(held,
                     (QJsonObject{
                         {"ProductKey", "a1B2c3"}, {"DeviceName", "SCALE07"}, {"DeviceSecret", "f00dBEEF"}}));
        } else {
            QVERIFY(fx.recordingPrompt().messages.isEmpty());
            // Checks that the key is absent, not merely empty, which shows that no identity
            // arrived at the scale.
            QVERIFY(!fx.state().contains("productKey"));
        }
    }
};

// The dialogs are real widgets, so the test needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(E2eFuncsetProductKey)
#include "e2e_funcset_productkey.moc"
