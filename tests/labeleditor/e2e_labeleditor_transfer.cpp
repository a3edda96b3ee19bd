#include "labeleditor/editorcommconfig.h"
#include "labeleditor/editorcommprocess.h"
#include "labeleditor/editoruploaddlg.h"
#include "labeldoc/ui/labeldocument.h"
#include "fixture_editor.h"
#include "labeldoc/labelbitmap.h"
#include "labeldoc/labelframes.h"
#include "labeleditor/mainwindow.h"
#include "labeldoc/qrsettings.h"
#include "scaleemulator.h"
#include "comm/serialportlist.h"
#include "ui_uploaddowndlg.h"
#include "ui_yxcommunicationconfig.h"
#include "labeldoc/ui/yxgraphicsscene.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QGraphicsRectItem>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

#include <cstring>

using labeleditor::MainWindow;

namespace {

// Clicks OK of the communication settings dialog once it is shown.
void confirmCommDialog() {
    whenModalShown("labeleditor::YxCommunicationConfig", [](QWidget *d) {
        static_cast<labeleditor::YxCommunicationConfig *>(d)->form()->OKBtn->click();
    });
}

// Once the transfer dialog shows an error, records its status and style and
// closes it with its OK button, as a user would.
void closeTransferDialogOnError(QString *status, QString *style) {
    whenModalShown("labeleditor::UploadDownDlg", [=](QWidget *d) {
        auto *dialog = static_cast<labeleditor::UploadDownDlg *>(d);
        auto *timer = new QTimer(dialog);
        QObject::connect(timer, &QTimer::timeout, dialog, [=] {
            if (!dialog->form()->okBtn->isEnabled())
                return;
            timer->stop();
            *status = dialog->form()->statusInfo->text();
            *style = dialog->form()->statusInfo->styleSheet();
            dialog->form()->okBtn->click();
        });
        timer->start(20);
    });
}

} // namespace

// The real window sends its label through the communication dialogs, the
// transfer thread and the scale library to the emulated scale, and a fresh
// window reads it back.
class E2eLabeleditorTransfer : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<EditorFixture> f;
    ScaleEmulator emulator;
    MainWindow *w = nullptr;
    // Kept across tests: a wait set up by one test may still be pending.
    QString m_errorStatus, m_errorStyle;

    // For a transfer that should succeed: should the dialog show an error
    // instead (it then waits for OK), the error is kept and the dialog
    // closed at once, so that the test fails on it instead of hanging.
    void failFastOnTransferError() {
        m_errorStatus.clear();
        closeTransferDialogOnError(&m_errorStatus, &m_errorStyle);
    }

    void configure(EditorFixture &fx) {
        fx.setValue("SYSTEM.CFG", "ScaleLibrary/TcpPort", int(emulator.port()));
        fx.setValue("SYSTEM.CFG", "ScaleLibrary/ConnectTimeoutMs", 2000);
        fx.setValue("SYSTEM.CFG", "ScaleLibrary/ReplyTimeoutMs", 5000);
        fx.setValue("SYSTEM.CFG", "ScaleLibrary/WorkDir", fx.dir());
        fx.setValue("SYSTEM.CFG", "Comm/CommType", 1);
        fx.setValue("SYSTEM.CFG", "Comm/IP", "127.0.0.1");
    }
    QJsonObject stored(int kind) {
        return emulator.state().value("labels").toObject().value(QString::number(kind)).toObject();
    }

    // A label of kind D1 with five components and a black bar in the background.
    void drawLabel() {
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(1);
        g_CurLabel.Kind = 7;
        g_CurLabel.PrintDirect = 16;
        const int parts[] = {PartName, PartPrice, PartWeight, PartSaleDate, PartLFCode};
        const int fonts[] = {1, 3, 2, 5, 6}; // rows the font list allows for each
        for (int i = 0; i < 5; ++i) {
            TPart &p = g_CurLabel.Parts[parts[i]];
            p.OnLabel = 1;
            p.Left = qint16(16 + 40 * i);
            p.Top = qint16(24 + 50 * i);
            p.Font = qint16(fonts[i]);
            p.Rows = 1;
        }
        w->labelScene()->addComponentItem();
        auto *bar = new QGraphicsRectItem(8, 200, 300, 24);
        bar->setBrush(Qt::black);
        bar->setPen(Qt::NoPen);
        w->labelScene()->addItem(bar);
        g_QRData[0] = QrBlockMagic0;
        g_QRData[1] = QrBlockMagic1;
        g_QRData[5] = 3;
        g_QRData[400] = 'Z';
    }

private slots:
    void initTestCase() { QVERIFY2(emulator.start("127.0.0.1", 0), qPrintable(emulator.lastError())); }
    void cleanupTestCase() { emulator.stop(); }
    void init() {
        emulator.resetState();
        emulator.clearFaults();
        emulator.setProtocol(2);
        f.reset(new EditorFixture);
        configure(*f);
        w = f->build();
        QVERIFY(w);
        w->show();
    }
    void cleanup() {
        emulator.setCallHook({});
        w = nullptr;
        f.reset();
    }

    // Sent frame for frame, then read back into a fresh window equal to it.
    void sendThenReadBackIntoAFreshWindow() {
        drawLabel();
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(1);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QVERIFY2(f->prompt.messages == QStringList{"Info|Communication End"}, qPrintable(f->prompt.messages.join("; ")));

        const TLabel sent = g_CurLabel;
        const QByteArray sentQr(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        const QImage rendered = w->labelImage();
        QCOMPARE(rendered.size(), QSize(448, 320));
        const QByteArray bitmap = imageToMonoBitmap(rendered);
        // The bar is in the picture, the components are not (they travel as elements).
        QCOMPARE(quint8(bitmap.at(210 * 56 + 10)), quint8(0xFF));
        QCOMPARE(quint8(bitmap.at(30 * 56 + 3)), quint8(0));

        LabelEncodeOptions opt;
        QList<LabelBlock> blocks;
        QCOMPARE(encodeLabelBlocks(sent, bitmap, sentQr, opt, blocks), 0);
        const QJsonObject s = stored(7);
        QCOMPARE(s.value("frames").toString(), QStringLiteral("short"));
        QCOMPARE(s.value("format1").toString().toLower(), QString::fromLatin1(blocks.at(0).data.toHex()));
        QCOMPARE(s.value("format2").toString().toLower(), QString::fromLatin1(blocks.at(1).data.toHex()));
        const QJsonObject sb = s.value("blocks").toObject();
        QCOMPARE(sb.size(), blocks.size() - 2);
        for (int k = 0; k < sb.size(); ++k)
            QCOMPARE(sb.value(QString::number(k)).toString().toLower(), QString::fromLatin1(blocks.at(k + 2).data.toHex()));

        // A fresh window with an empty label of the same kind.
        w = f->build();
        w->show();
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(1);
        g_CurLabel.Kind = 7;
        QVERIFY(g_CurLabel.Parts[PartName].OnLabel == 0);
        f->prompt.messages.clear();
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(0);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QCOMPARE(f->prompt.messages, QStringList{"Info|Communication End"});

        QCOMPARE(g_CurLabel.Kind, sent.Kind);
        QCOMPARE(g_CurLabel.Width, sent.Width);
        QCOMPARE(g_CurLabel.Height, sent.Height);
        QCOMPARE(g_CurLabel.PrintDirect, sent.PrintDirect);
        for (int p = 0; p < PartCount; ++p) {
            QCOMPARE(g_CurLabel.Parts[p].OnLabel, sent.Parts[p].OnLabel);
            QCOMPARE(g_CurLabel.Parts[p].Left, sent.Parts[p].Left);
            QCOMPARE(g_CurLabel.Parts[p].Top, sent.Parts[p].Top);
            QCOMPARE(g_CurLabel.Parts[p].Font, sent.Parts[p].Font);
        }
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize), sentQr);
        QCOMPARE(w->labelWidthMm(), 56);
        QCOMPARE(w->labelHeightMm(), 40);
        // The picture came back dot for dot.
        QCOMPARE(g_LabelImage.size(), rendered.size());
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 448; ++x)
                if ((qAlpha(g_LabelImage.pixel(x, y)) == 255) != bool(quint8(bitmap.at(y * 56 + x / 8)) & (0x80 >> (x % 8))))
                    QFAIL(qPrintable(QStringLiteral("dot %1,%2 differs").arg(x).arg(y)));
        QVERIFY(w->isModified());
    }

    // Every component kind, every field of its record set, and a QR block of
    // rows as the QR dialog stores them: sent, then read back into a fresh
    // window, the record and the QR block are those that were sent, and
    // sending the read-back label again sends the same frames.
    void everyPartKindComesBackAsSent_data() {
        QTest::addColumn<int>("protocol");
        QTest::newRow("short frames, both format blocks") << 2;
        QTest::newRow("long frames") << 1;
        QTest::newRow("a scale without the second format block") << 0;
    }
    void everyPartKindComesBackAsSent() {
        QFETCH(int, protocol);
        emulator.setProtocol(protocol);
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(1);
        g_CurLabel.Kind = 7;
        g_CurLabel.PrintDirect = 16;
        const int fonts[] = {1, 2, 4, 5, 6}; // fonts every component allows
        for (int p = 0; p < PartCount; ++p) {
            TPart &part = g_CurLabel.Parts[p];
            part.OnLabel = 1;
            part.Left = qint16(8 + 3 * p);
            part.Top = qint16(4 + 5 * p);
            part.Width = qint16(1 + p % 5);
            part.Rows = 1;
            part.Font = qint16(fonts[p % 5]);
            part.Style = quint16(p % 2 + 16 * (p % 4));
            part.Black_Print = qint16(p % 3);
        }
        QrRow rows[QrRowCount];
        rows[0] = {1, QStringLiteral("Apples")};
        rows[1] = {2, QString()};
        rows[2] = {1, QStringLiteral("Äpfel aus dem Süden")};
        rows[3] = {5, QString()};
        std::memset(g_QRData, 0, QrBlockSize);
        g_QRData[0] = QrBlockMagic0;
        g_QRData[1] = QrBlockMagic1;
        g_QRData[QrOptCellWidth] = 3;
        storeQrRows(g_QRData, rows);
        applyQrCodeSettings();
        // The trace picture's size follows the QR block's cell width.
        w->labelScene()->addComponentItem();
        QVERIFY2(f->prompt.messages.isEmpty(), qPrintable(f->prompt.messages.join(QLatin1String("; "))));
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(1);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        const TLabel sent = g_CurLabel;
        const QByteArray sentQr(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        const QJsonObject firstSend = stored(7);

        w = f->build();
        w->show();
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(1);
        g_CurLabel.Kind = 7;
        f->prompt.messages.clear();
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(0);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QVERIFY2(f->prompt.messages == QStringList{"Info|Communication End"},
                 qPrintable(f->prompt.messages.join(QLatin1String("; "))));
        QStringList differing;
        for (int p = 0; p < PartCount; ++p) {
            const TPart &a = sent.Parts[p], &b = g_CurLabel.Parts[p];
            if (a != b)
                differing << QStringLiteral("%1: sent %2 %3 %4 %5 %6 %7 %8 %9, read %10 %11 %12 %13 %14 %15 %16 %17")
                                 .arg(p).arg(a.OnLabel).arg(a.Left).arg(a.Top).arg(a.Width).arg(a.Rows).arg(a.Font)
                                 .arg(a.Style).arg(a.Black_Print).arg(b.OnLabel).arg(b.Left).arg(b.Top).arg(b.Width)
                                 .arg(b.Rows).arg(b.Font).arg(b.Style).arg(b.Black_Print);
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QLatin1String("; "))));
        QCOMPARE(labelBytes(g_CurLabel), labelBytes(sent));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_QRData), QrBlockSize).toHex(), sentQr.toHex());

        // Sent again, the scale holds what the first send left.
        emulator.resetState();
        emulator.setProtocol(protocol);
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(1);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        const QJsonObject secondSend = stored(7);
        QCOMPARE(secondSend.value("format1"), firstSend.value("format1"));
        QCOMPARE(secondSend.value("format2"), firstSend.value("format2"));
        QCOMPARE(secondSend.value("blocks"), firstSend.value("blocks"));
    }

    // A label with the QR code on it, sent by "Download label" as the user
    // sends it (the QR dialog writes its settings into the block first) and
    // read back by "Upload label" into a fresh window: the QR block is the
    // one the scale received, byte for byte.
    void qrBlockComesBackAsSent_data() {
        QTest::addColumn<QString>("rows"); // QR rows typed before the send, "" the new label's
        QTest::addColumn<int>("protocol");
        for (int protocol : {2, 1, 0}) {
            QTest::addRow("a new label, protocol %d", protocol) << QString() << protocol;
            QTest::addRow("rows of several kinds, protocol %d", protocol)
                << QStringLiteral("Apples|Äpfel aus dem Süden|12345") << protocol;
        }
    }
    void qrBlockComesBackAsSent() {
        QFETCH(QString, rows);
        QFETCH(int, protocol);
        emulator.setProtocol(protocol);
        if (rows.isEmpty()) {
            // New, as the user makes a label: the size dialog confirmed.
            whenModalShown("labeleditor::YxNewDialog", [](QWidget *d) {
                d->findChild<QPushButton *>(QStringLiteral("NewFinishBtn"))->click();
            });
            editorAction(w, "actionNew")->trigger();
        }
        if (rows.isEmpty()) {
            g_CurLabel.Parts[PartTraceImage].OnLabel = 1;
            g_CurLabel.Parts[PartTraceImage].Left = 40;
            g_CurLabel.Parts[PartTraceImage].Top = 40;
            w->labelScene()->addComponentItem();
        } else {
            // A label file holding them, opened as the user opens it.
            QByteArray qr(QrBlockSize, '\0');
            qr[0] = char(QrBlockMagic0);
            qr[1] = char(QrBlockMagic1);
            qr[QrOptErrLevel] = 2;
            qr[QrOptCellWidth] = 3;
            QrRow typed[QrRowCount];
            const QStringList texts = rows.split(QLatin1Char('|'));
            for (int k = 0; k < texts.size(); ++k)
                typed[k] = {qint8(1 + k), texts.at(k)};
            storeQrRows(reinterpret_cast<quint8 *>(qr.data()), typed);
            TLabel label;
            label.Kind = 7;
            label.Width = 448;
            label.Height = 320;
            label.Parts[PartTraceImage].OnLabel = 1;
            label.Parts[PartTraceImage].Left = 40;
            label.Parts[PartTraceImage].Top = 40;
            QImage picture(448, 320, QImage::Format_ARGB32);
            picture.fill(Qt::white);
            QCOMPARE(writeScrFile(f->file("qr.scr"), label, picture, qr), 0);
            f->prompt.fileNames << f->file("qr.scr");
            editorAction(w, "actionOpen")->trigger();
            QCOMPARE(w->fileName(), f->file("qr.scr"));
        }
        // The label's block as the window holds it (and a save writes it).
        const QByteArray held(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        failFastOnTransferError();
        confirmCommDialog();
        editorAction(w, "actionDownload_label")->trigger();
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        const int kind = qMax<int>(g_CurLabel.Kind, FirstLabelKind);
        const QJsonObject blocks = stored(kind).value("blocks").toObject();
        QVERIFY(blocks.size() > 4);
        QByteArray sentQr;
        for (int k = blocks.size() - 4; k < blocks.size(); ++k)
            sentQr += QByteArray::fromHex(blocks.value(QString::number(k)).toString().toLatin1());
        QCOMPARE(sentQr.size(), int(QrBlockSize));

        w = f->build();
        w->show();
        g_CurLabel.Kind = quint8(kind);
        f->prompt.messages.clear();
        failFastOnTransferError();
        confirmCommDialog();
        editorAction(w, "actionUpload_label")->trigger();
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QCOMPARE(f->prompt.messages, QStringList{"Info|Communication End"});
        const QByteArray readQr(reinterpret_cast<const char *>(g_QRData), QrBlockSize);
        auto differing = [](const QByteArray &want, const QByteArray &got) {
            QStringList out;
            for (int i = 0; i < QrBlockSize; ++i)
                if (want.at(i) != got.at(i))
                    out << QStringLiteral("%1: %2, not %3")
                               .arg(i).arg(quint8(got.at(i)), 2, 16, QLatin1Char('0'))
                               .arg(quint8(want.at(i)), 2, 16, QLatin1Char('0'));
            return out.isEmpty() ? QString()
                                 : QStringLiteral("%1 bytes differ: ").arg(out.size()) + out.mid(0, 12).join("; ");
        };
        QCOMPARE(differing(held, sentQr), QString());
        QCOMPARE(differing(held, readQr), QString());
    }

    // What the window remembers of a label it sent (the fields a scale does
    // not keep) is remembered per scale: a label of the same kind sent to a
    // second scale leaves the first scale's label as it was sent.
    void sentLabelIsRememberedPerScale() {
        ScaleEmulator second;
        QVERIFY2(second.start("127.0.0.2", emulator.port()), qPrintable(second.lastError()));
        auto sendTo = [&](const QString &ip) {
            failFastOnTransferError();
            whenModalShown("labeleditor::YxCommunicationConfig", [ip](QWidget *d) {
                auto *dialog = static_cast<labeleditor::YxCommunicationConfig *>(d);
                dialog->form()->lineEditIPAddress->setText(ip);
                dialog->form()->OKBtn->click();
            });
        };
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(1);
        g_CurLabel.Kind = 7;
        const int fonts[] = {1, 2, 4, 5, 6};
        for (int p = 0; p < PartCount; ++p) {
            TPart &part = g_CurLabel.Parts[p];
            part.OnLabel = 1;
            part.Left = qint16(8 + 3 * p);
            part.Top = qint16(4 + 5 * p);
            part.Width = qint16(1 + p % 5);
            part.Rows = 1;
            part.Font = qint16(fonts[p % 5]);
            part.Style = quint16(p % 2 + 16 * (p % 4));
            part.Black_Print = qint16(p % 3);
        }
        w->labelScene()->addComponentItem();
        sendTo(QStringLiteral("127.0.0.1"));
        w->communicate(1);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        const TLabel first = g_CurLabel;

        // Another label of the same kind to the second scale.
        for (int p = 0; p < PartCount; ++p) {
            g_CurLabel.Parts[p].Width = qint16(2 + p % 3);
            g_CurLabel.Parts[p].Top = qint16(100 + p);
        }
        sendTo(QStringLiteral("127.0.0.2"));
        w->communicate(1);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QVERIFY(second.state().value("labels").toObject().contains(QStringLiteral("7")));

        // Read back from the first scale: the label sent to it, whole.
        w = f->build();
        w->show();
        editorWidget<QComboBox>(w, "m_labelKindBox")->setCurrentIndex(1);
        g_CurLabel.Kind = 7;
        sendTo(QStringLiteral("127.0.0.1"));
        w->communicate(0);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        second.stop();
        QCOMPARE(labelBytes(g_CurLabel).toHex(), labelBytes(first).toHex());
    }

    // The scale font is made (when asked) and sent; its progress reaches the
    // window's CreateFontProcess.
    void fontIsMadeAndSent() {
        f->prompt.answers << QMessageBox::Yes; // regenerate the font
        editorWidget<QFontComboBox>(w, "m_scaleFontBox")->setCurrentFont(QFont("DejaVu Sans"));
        QSignalSpy progress(w, &MainWindow::CreateFontProcess);
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(2);
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QCOMPARE(f->prompt.messages,
                 (QStringList{"Info|Do you want to regenerate the font", "Info|Communication End"}));
        const QJsonObject sent =
            emulator.state().value("files").toObject().value("customfont").toObject().value("CUSTOM.FNT").toObject();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.value("size").toInt(), int(QFileInfo(f->file("CUSTOM.FNT")).size()));
        QVERIFY(progress.size() >= 2);
        QVERIFY(progress.first().at(0).toString().startsWith("create font["));
        QCOMPARE(progress.last().at(0).toString(), QStringLiteral("download font[CUSTOM.FNT]"));
    }

    // A font that does not reach the scale is an error the user sees: red
    // status, the dialog waits, no end message.
    void failedFontTransferIsAnError() {
        f->prompt.answers << QMessageBox::No; // no font file is made, none exists
        failFastOnTransferError();
        confirmCommDialog();
        w->communicate(2);
        QCOMPARE(m_errorStatus, QStringLiteral("Data Send Fail"));
        QCOMPARE(m_errorStyle, QStringLiteral("color:red"));
        QCOMPARE(f->prompt.messages, QStringList{"Info|Do you want to regenerate the font"});
        QVERIFY(emulator.state().value("files").toObject().isEmpty());
    }

    // Over a serial line: the port and baud rate chosen in the dialog reach
    // the library, and the label arrives as over TCP/IP.
    void sendOverASerialLine() {
        if (!emulator.startSerial())
            QSKIP("no pseudo-terminal here");
        const QString port = QFileInfo(emulator.serialPath()).fileName();
        setSerialPortProvider([port] { return QStringList{port}; });
        f->setValue("SYSTEM.CFG", "ScaleLibrary/SerialDir", QFileInfo(emulator.serialPath()).absolutePath());
        f->setValue("SYSTEM.CFG", "Comm/CommType", 0);
        f->setValue("SYSTEM.CFG", "Comm/Port", port);
        f->setValue("SYSTEM.CFG", "Comm/BaudRate", 19200);
        w = f->build();
        w->show();
        drawLabel();
        bool serialChosen = false;
        whenModalShown("labeleditor::YxCommunicationConfig", [&](QWidget *d) {
            auto *dialog = static_cast<labeleditor::YxCommunicationConfig *>(d);
            serialChosen = dialog->form()->radioButtonRS232->isChecked()
                           && dialog->form()->comboBoxPort->currentText() == port
                           && dialog->form()->comboBoxBaudRate->currentText() == QLatin1String("19200");
            dialog->form()->OKBtn->click();
        });
        failFastOnTransferError();
        w->communicate(1);
        setSerialPortProvider({});
        QVERIFY2(m_errorStatus.isEmpty(), qPrintable(m_errorStatus));
        QVERIFY(serialChosen);
        QCOMPARE(f->prompt.messages, QStringList{"Info|Communication End"});
        const QJsonObject s = emulator.state();
        QCOMPARE(s.value("transport").toString(), QStringLiteral("serial"));
        QCOMPARE(s.value("serialBaud").toInt(), 19200);
        QCOMPARE(stored(7).value("width").toInt(), 448);
    }

    // Closing the dialog while a frame is on its way cancels the transfer;
    // the run is not accepted and the window shows no end message.
    void closingTheDialogCancels() {
        drawLabel();
        QSemaphore reached, released;
        emulator.setCallHook([&](const QString &call, int nth) {
            if (call == QLatin1String("yxscaleDownLoadData") && nth == 2) {
                reached.release();
                released.tryAcquire(1, 20000);
            }
        });
        whenModalShown("labeleditor::UploadDownDlg", [&](QWidget *d) {
            auto *timer = new QTimer(d);
            QObject::connect(timer, &QTimer::timeout, d, [&reached, &released, d, timer] {
                if (!reached.tryAcquire())
                    return;
                timer->stop();
                d->close();
                released.release();
            });
            timer->start(20);
        });
        confirmCommDialog();
        w->communicate(1);
        QVERIFY2(f->prompt.messages.isEmpty(), qPrintable(f->prompt.messages.join("; ")));
        QCOMPARE(int(labeleditor::g_TransferCancel.load()), 1);
        QVERIFY(stored(7).value("blocks").toObject().size() < 4);
    }
};

QTEST_MAIN(E2eLabeleditorTransfer)
#include "e2e_labeleditor_transfer.moc"
