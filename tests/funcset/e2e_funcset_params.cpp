// Function settings from the menu command to an emulated scale and back,
// through the main window's communication dialog.
#include "fixture_comm.h"
#include "fixture_funcsetwindows.h"

#include "comm/commcodes.h"
#include "funcset/funcsetkeys.h"
#include "manager/ui/mainwindow.h"
#include "funcset/ui/scalefunsetting.h"
#include "funcset/scaleparams.h"
#include "app/yxconfig.h"
#include "transfer/ui/yxtestconnectiondialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

template <typename T> T *child(QWidget *w, const QString &name) {
    return w->findChild<T *>(name);
}

void typeIpAndOk(QWidget *config, const QString &ip) {
    auto *radio = child<QRadioButton>(config, "radioButtonIP");
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    child<QLineEdit>(config, "lineEditIPAddress")->setText(ip);
    QTest::mouseClick(child<QPushButton>(config, "OKBtn"), Qt::LeftButton);
}

// Rows of the key table whose widget the block carries.
bool inBlock(const FunctionSettingKey &row) {
    return row.blockOffset >= 0 && row.widget && *row.widget &&
           (row.kind == FunctionKeyKind::Combo || row.kind == FunctionKeyKind::Check ||
            row.kind == FunctionKeyKind::Spin || row.kind == FunctionKeyKind::Edit);
}

// Sets the widget of a row to a value other than its default, as a user
// would pick it.
void editAwayFromDefault(QWidget *w, const FunctionSettingKey &row) {
    if (auto *c = qobject_cast<QComboBox *>(w)) {
        c->setCurrentIndex((row.defaultValue + 1) % c->count());
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        c->setChecked(row.defaultValue == 0);
    } else if (auto *c = qobject_cast<QSpinBox *>(w)) {
        // The weight decimals of the block's format do not travel back.
        if (row.encoding != ParamEncoding::BarcodeDecimals)
            c->setValue(c->minimum() +
                        (row.defaultValue - c->minimum() + 1) % (c->maximum() - c->minimum() + 1));
    } else if (auto *c = qobject_cast<QLineEdit *>(w)) {
        // The block holds a format without its closing check digit.
        c->setText(row.encoding == ParamEncoding::Password ? QStringLiteral("1357")
                                                           : QStringLiteral("22IIIIIWWWWW"));
    }
}

QString valueOf(QWidget *w) {
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    if (auto *c = qobject_cast<QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto *c = qobject_cast<QSpinBox *>(w))
        return QString::number(c->value());
    if (auto *c = qobject_cast<QLineEdit *>(w))
        return c->text();
    return QString();
}

// Every field the block carries, by name: the key-bound widgets, the
// weight-unit boxes and the three label-type lists.
QMap<QString, QString> blockFields(Scalefunsetting &dlg) {
    QMap<QString, QString> out;
    for (int i = 0; i < functionSettingKeyCount(); ++i) {
        const FunctionSettingKey &row = functionSettingKeys()[i];
        if (inBlock(row))
            out.insert(QLatin1String(row.key), valueOf(child<QWidget>(&dlg, QLatin1String(row.widget))));
    }
    for (int bit = 0; bit <= 12; ++bit) {
        const QString name = QStringLiteral("ChkWeight%1").arg(bit);
        out.insert(name, valueOf(child<QWidget>(&dlg, name)));
    }
    for (const char *name : {"CboxWeightLabeltype", "CboxPCSLabeltype", "CboxAllDiscountLabel"})
        out.insert(QLatin1String(name), valueOf(child<QWidget>(&dlg, QLatin1String(name))));
    return out;
}

QByteArray encoded(BaseConfig &config) {
    quint8 frame[kScaleParamFrameSize] = {};
    encodeScaleParams(config, 0, frame);
    return QByteArray(reinterpret_cast<const char *>(frame) + kScaleParamBlockOffset, kScaleParamBlockSize);
}

// Runs the menu command and acts on the dialog it opens.
void withMenuDialog(QAction *menu, std::function<void(Scalefunsetting &)> act) {
    fswin::whenModal("Scalefunsetting", [act](QWidget *dlg) {
        act(*static_cast<Scalefunsetting *>(dlg));
        QTest::mouseClick(child<QPushButton>(dlg, "btnClose"), Qt::LeftButton);
    });
    menu->trigger();
}

// Clicks a button whose job needs a scale: the communication dialog is
// answered with the address, and a progress dialog that stops on an error is
// read and closed (its text kept in failure) so that the test never hangs.
void clickTowardsScale(QWidget *dlg, const char *button, const QString &address, QString *failure) {
    fswin::whenModal("UploadDownDlg", [failure](QWidget *progress) {
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible() || child<QPushButton>(progress, "okBtn")->isEnabled(),
                                 30000);
        if (progress->isVisible()) {
            *failure = child<QLabel>(progress, "statusInfo")->text();
            QTest::mouseClick(child<QPushButton>(progress, "okBtn"), Qt::LeftButton);
        }
    });
    fswin::whenModal("YxCommunicationConfig", [address](QWidget *w) { typeIpAndOk(w, address); });
    QTest::mouseClick(child<QPushButton>(dlg, button), Qt::LeftButton);
    qDeleteAll(fswin::pendingWaits()->children()); // a job too quick to be seen leaves its wait
}

} // namespace

// Function settings edited in the dialog that the menu command opens go to
// the scale chosen in the communication dialog; the scale then holds the
// encoder's block, and a fresh dialog that reads them back from the scale
// shows every setting the block carries as it was edited. A transfer
// cancelled earlier in the transfer window must not stop these jobs.
class E2eFuncsetParams : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { qDeleteAll(fswin::pendingWaits()->children()); }

    void editedSettingsTravelToTheScaleAndBack_data() {
        QTest::addColumn<bool>("cancelledBefore");
        QTest::newRow("fresh program") << false;
        QTest::newRow("after a cancel in the transfer window") << true;
    }
    void editedSettingsTravelToTheScaleAndBack() {
        QFETCH(bool, cancelledBefore);
        CommFixture fx;
        QVERIFY2(fx.setUp(), qPrintable(fx.lastError()));
        MainWindow window;
        auto *menu = window.findChild<QAction *>(QStringLiteral("actionScale_set_function"));
        QVERIFY(menu);
        if (cancelledBefore) {
            YxtestconnectionDialog *transfer = window.transferDialog();
            QVERIFY(transfer);
            transfer->show();
            QVERIFY(QTest::qWaitForWindowExposed(transfer));
            QTest::mouseClick(child<QToolButton>(transfer, "toolButton"), Qt::LeftButton);
            QVERIFY(!transfer->isVisible());
        }
        const QByteArray defaults = encoded(*fx.config());

        QMap<QString, QString> edited;
        QString failure;
        fx.recordingPrompt().messages.clear();
        withMenuDialog(menu, [&](Scalefunsetting &dlg) {
            for (int i = 0; i < functionSettingKeyCount(); ++i) {
                const FunctionSettingKey &row = functionSettingKeys()[i];
                if (inBlock(row))
                    editAwayFromDefault(child<QWidget>(&dlg, QLatin1String(row.widget)), row);
            }
            for (int bit = 0; bit <= 12; ++bit)
                child<QCheckBox>(&dlg, QStringLiteral("ChkWeight%1").arg(bit))->setChecked(bit % 3 == 1);
            child<QComboBox>(&dlg, "CboxWeightLabeltype")->setCurrentText("B1");
            child<QComboBox>(&dlg, "CboxPCSLabeltype")->setCurrentText("E0");
            child<QComboBox>(&dlg, "CboxAllDiscountLabel")->setCurrentText("C1");
            edited = blockFields(dlg);
            clickTowardsScale(&dlg, "btnDownload", fx.scaleAddress(), &failure);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(fx.recordingPrompt().messages, QStringList{"information|Info|Communication End"});

        // The scale holds what the encoder makes of the saved settings (the
        // first five bytes are the clock at the time of sending).
        const QByteArray held = QByteArray::fromHex(fx.state().value("paramBlock").toString().toLatin1());
        QCOMPARE(held.size(), kScaleParamBlockSize);
        const QByteArray expected = encoded(*fx.config());
        QCOMPARE(held.mid(5).toHex(), expected.mid(5).toHex());
        QVERIFY(expected.mid(5) != defaults.mid(5));

        // The program forgets its settings; a fresh dialog reads them back
        // from the scale.
        for (int i = 0; i < functionSettingKeyCount(); ++i)
            fx.config()->removeKey(QStringLiteral("Default"), QLatin1String(functionSettingKeys()[i].key));
        fx.config()->sync();
        QMap<QString, QString> before, back;
        fx.recordingPrompt().messages.clear();
        withMenuDialog(menu, [&](Scalefunsetting &dlg) {
            before = blockFields(dlg);
            clickTowardsScale(&dlg, "btnUpload", fx.scaleAddress(), &failure);
            back = blockFields(dlg);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(fx.recordingPrompt().messages, QStringList{"information|Info|Communication End"});
        QVERIFY(before != edited);
        for (auto it = edited.begin(); it != edited.end(); ++it)
            QVERIFY2(back.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + back.value(it.key()) + " != " + it.value()));
    }
};

QTEST_MAIN(E2eFuncsetParams)
#include "e2e_funcset_params.moc"
