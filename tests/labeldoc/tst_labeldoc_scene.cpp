/*
 * Checks the label scene: the defaults and sample texts it derives from settings, the sizes it
 * measures, and the item operations that keep the global record g_CurLabel in step. Settings are
 * changed through testSceneSettings() before the scene is built, because its constructor already
 * resets the label from them. Part data goes into g_CurLabel after construction, since that reset
 * would wipe it. Scene and tests share these globals, so init() restores them before a test
 * function or data row starts.
 */
#include "fixture_labeldoc.h"

#include <QGraphicsSceneWheelEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "app/programdir.h"
#include <QtTest>


class TstLabeldocScene : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before the test functions and again for their data rows; without it,
    // settings left by one row would decide the result of the next.
    void init() { resetLabelState(); }

    void reset_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("weightUnit");
        QTest::addColumn<int>("priceWidth");
        QTest::addColumn<QString>("unitPriceText");
        // With the unit printed, the sample has seven digits and the decimal count only moves the
        // point: 12345.67, 123456.7, 1234567. Without it there is room for nine digits. Counts of
        // 5 and -1 are treated as 0, which also narrows the price fields from 10 to 9.
        QTest::newRow("decimals 2") << 2 << true << 10 << "12345.67/kg";
        QTest::newRow("decimals 2, no unit") << 2 << false << 10 << "1234567.89";
        QTest::newRow("decimals 1") << 1 << true << 10 << "123456.7/kg";
        QTest::newRow("decimals 0") << 0 << true << 9 << "1234567/kg";
        QTest::newRow("5 reads as 0") << 5 << true << 9 << "1234567/kg";
        QTest::newRow("-1 reads as 0") << -1 << true << 9 << "1234567/kg";
    }
    void reset() {
        QFETCH(int, position);
        QFETCH(bool, weightUnit);
        QFETCH(int, priceWidth);
        QFETCH(QString, unitPriceText);
        testSceneSettings().position = position;
        testSceneSettings().printWeightUnit = weightUnit;
        g_CurLabel.Kind = 9;
        g_CurLabel.PrintDirect = 17;
        // Dirties a part before the scene exists, so the zeros checked below prove that
        // construction cleared it.
        g_CurLabel.Parts[5].OnLabel = 1;
        g_CurLabel.Parts[5].Left = 99;
        YxGraphicsScene scene;
        // Taken after the constructor's own reset, so the comparison shows that resetting twice
        // changes nothing more.
        const TLabel first = g_CurLabel;
        scene.resetLabel(); // a second reset gives the same records
        QVERIFY(g_CurLabel == first);
        // Kind and PrintDirect keep the values set above; the reset puts Width at 448 and clears
        // the parts.
        QCOMPARE(g_CurLabel.Kind, quint8(9));
        QCOMPARE(g_CurLabel.Width, qint16(448));
        QCOMPARE(g_CurLabel.PrintDirect, quint8(17));
        for (int k = 0; k < PartCount; ++k) {
            const TPart &p = g_CurLabel.Parts[k];
            QCOMPARE(p.OnLabel, quint8(0));
            QCOMPARE(p.Left, qint16(0));
            // Parts 2 and 4, unit price and price, take their width from the number of decimals;
            // the others use the default table.
            const int w = (k == 2 || k == 4) ? priceWidth : DefaultPartSize[k].width;
            QCOMPARE(int(p.Width), w);
            QCOMPARE(p.Rows, DefaultPartSize[k].rows);
        }
        QCOMPARE(scene.sampleText(2), unitPriceText);
        QCOMPARE(g_PrintWeightUnit, weightUnit);
        QCOMPARE(g_CurLabel.Parts[59].Width, qint16(0));
    }

    // The settings come from the program directory's files by default.
    void settingsFromFiles() {
        QTemporaryDir dir;
        setProgramDir(dir.path());
        {
            // The inner block matters: QSettings writes pending values to disk when it is
            // destroyed, so both files are complete before readSceneSettings() opens them.
            QSettings sys(dir.filePath("SYSTEM.CFG"), QSettings::IniFormat);
            sys.setValue("Default/Print weight unit of unit price", false);
            sys.setValue("VKT500/Position", 1);
            sys.setValue("Version/CompanyID", "NUVREL");
            QSettings ver(dir.filePath("vctdata.dat"), QSettings::IniFormat);
            ver.setValue("Version/LabelShelfDaysUnit", "3/Day");
        }
        const SceneSettings s = readSceneSettings();
        QVERIFY(!s.printWeightUnit);
        QCOMPARE(s.position, 1);
        QCOMPARE(s.companyID, QStringLiteral("NUVREL"));
        QCOMPARE(s.labelShelfDaysUnit, QStringLiteral("3/Day"));
        // No key was written for this one, so 6 is the default.
        QCOMPARE(s.lfcodeLen, 6);
        // The temporary directory is deleted when the function returns, so the program directory
        // must stop pointing at it.
        setProgramDir(QString());
    }

    void resetSampleTexts() {
        testSceneSettings().isShowVAT = true;
        testSceneSettings().isShowSolarDay = true;
        testSceneSettings().companyID = "FELUNA";
        testSceneSettings().labelShelfDaysUnit = "7/Days";
        YxGraphicsScene scene;
        QCOMPARE(scene.sampleText(25), QStringLiteral("VAT 0.00"));
        QCOMPARE(scene.sampleText(28), QStringLiteral("256"));
        QCOMPARE(scene.sampleText(42), QStringLiteral("MRP X.XX"));
        QCOMPARE(scene.sampleText(24), QStringLiteral("7/Days"));
        testSceneSettings().companyID = "NUVREL";
        testSceneSettings().isShowSerialNumber = true;
        // The constructor has already run with the earlier settings, so the reset is repeated to
        // bring the new ones in. The serial number then takes the place of the company's text in
        // part 42.
        scene.resetLabel();
        QCOMPARE(scene.sampleText(42), QStringLiteral("12345678901234567890"));
    }

    // The samples a setting or an edition changes, kind by kind.
    void settingSampleTexts_data() {
        QTest::addColumn<bool>("vat");
        QTest::addColumn<bool>("solarDay");
        QTest::addColumn<bool>("serialNumber");
        QTest::addColumn<QString>("company");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // The rows fix which setting wins when several apply. Solar day beats VAT for the MFG
        // date, and the serial number beats the company text in Reserve1. One company ID is
        // matched in any letter case, the other only as written, so its lower-case form leaves the
        // default text.
        QTest::newRow("VAT, GST") << true << false << false << "" << int(PartGST) << "VAT 0.00";
        QTest::newRow("VAT, clerk no.") << true << false << false << "" << int(PartClerkNo) << "$VAT 0.00";
        QTest::newRow("VAT, ice content") << true << false << false << "" << int(PartIceContent) << "VAT 10%";
        QTest::newRow("VAT, MFG date") << true << false << false << "" << int(PartMFGDate) << "VAT$ 0.00";
        QTest::newRow("VAT, message3 as it is") << true << false << false << "" << int(PartMessage3) << "Message3";
        QTest::newRow("VAT and solar day, MFG date") << true << true << false << "" << int(PartMFGDate) << "256";
        QTest::newRow("solar day, MFG date") << false << true << false << "" << int(PartMFGDate) << "256";
        QTest::newRow("no VAT, GST") << false << false << false << "" << int(PartGST) << "GST";
        QTest::newRow("no VAT, MFG date") << false << false << false << "" << int(PartMFGDate) << "04-06-23";
        QTest::newRow("NUVREL, reserve1") << false << false << false << "NUVREL" << int(PartReserve1) << "X.XX/g";
        QTest::newRow("nuvrel, reserve1 as it is") << false << false << false << "nuvrel" << int(PartReserve1)
                                                   << "Reserve1";
        QTest::newRow("feluna in any case, reserve1") << false << false << false << "fElUnA" << int(PartReserve1)
                                                      << "MRP X.XX";
        QTest::newRow("serial number before the company") << false << false << true << "NUVREL"
                                                          << int(PartReserve1) << "12345678901234567890";
        QTest::newRow("NUVREL, unit as it is") << false << false << false << "NUVREL" << int(PartUNIT) << "12.3/500g";
    }
    void settingSampleTexts() {
        QFETCH(bool, vat);
        QFETCH(bool, solarDay);
        QFETCH(bool, serialNumber);
        QFETCH(QString, company);
        QFETCH(int, kind);
        QFETCH(QString, text);
        testSceneSettings().isShowVAT = vat;
        testSceneSettings().isShowSolarDay = solarDay;
        testSceneSettings().isShowSerialNumber = serialNumber;
        testSceneSettings().companyID = company;
        testSceneSettings().labelShelfDaysUnit = "3/Day";
        YxGraphicsScene scene;
        QCOMPARE(scene.sampleText(kind), text);
        // The shelf-life text comes straight from its setting, so it must be the same whatever the
        // row changes.
        QCOMPARE(scene.sampleText(PartShelfLife), QStringLiteral("3/Day"));
    }

    void priceAndPad_data() {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("kind"); // 2 unit price, 4 price, 8 padded text
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("expected");
        // The same alignment code acts differently by method: 0 leaves a price unpadded but
        // centres a message, 3 spaces being (15 - 8) / 2 rounded down. Code 2 pads by width minus
        // length plus one: 15 - 8 + 1 = 8 spaces for the message, and 9 - 4 + 1 = 6 for the price,
        // where the unit isn't counted. A price narrower than its decimals is cut to the width, so
        // 3 gives X.X.
        QTest::newRow("unit price") << 2 << 2 << 9 << 0 << "X.XX/kg";
        QTest::newRow("unit price right") << 2 << 2 << 9 << 2 << "      X.XX/kg";
        QTest::newRow("price 0 decimals") << 0 << 4 << 9 << 0 << "XXX";
        QTest::newRow("price narrower than decimals") << 2 << 4 << 2 << 0 << "XX";
        QTest::newRow("price one digit left") << 2 << 4 << 3 << 0 << "X.X";
        QTest::newRow("bad alignment") << 2 << 4 << 9 << 3 << "";
        QTest::newRow("message centred") << 2 << 8 << 15 << 0 << "   Message1";
        QTest::newRow("message right") << 2 << 8 << 15 << 2 << "        Message1";
        QTest::newRow("message left") << 2 << 8 << 15 << 1 << "Message1";
    }
    void priceAndPad() {
        QFETCH(int, decimals);
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(int, align);
        QFETCH(QString, expected);
        testSceneSettings().position = decimals;
        YxGraphicsScene scene;
        // The kind column only picks the method and the suffix; width and alignment are passed
        // directly, so the part records play no role.
        if (kind == 8)
            QCOMPARE(scene.padText(width, "Message1", align), expected);
        else
            QCOMPARE(scene.priceSample(width, kind == 2 ? "/kg" : "", align), expected);
    }

    // Extents from the font tables, and what measuring stores in the record.
    void componentExtents_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("qrCell");
        QTest::addColumn<int>("extentW");
        QTest::addColumn<int>("extentH");
        QTest::addColumn<int>("storedWidth");
        QTest::addColumn<int>("storedRows");
        // A width of -1 becomes the label width in 8-dot characters: 448 / 8 = 56, which is also
        // stored.
        QTest::newRow("message auto width") << 7 << -1 << 1 << 0 << 1 << 1 << 56 * 8 << 16 << 56 << 1;
        // The extent is a third of the label width, 448 / 3 = 149, and the stored width of 8 is
        // left alone.
        QTest::newRow("name a third") << 1 << 8 << 1 << 0 << 1 << 1 << 149 << 16 << 8 << 1;
        QTest::newRow("barcode code 4") << 0 << 233 << 110 << 4 << 0 << 1 << 233 << 106 << 233 << 110;
        QTest::newRow("barcode bad code") << 0 << 233 << 110 << 9 << 0 << 1 << 233 << 71 << 233 << 110;
        // Turning swaps the axes, so the 233 dots run downwards. Style 1 turns a barcode, while
        // the text rows with style 1 stay upright and a text is turned by style 2.
        QTest::newRow("barcode turned") << 0 << 233 << 110 << 5 << 1 << 1 << 124 << 233 << 233 << 110;
        QTest::newRow("qr index 1") << 29 << 12 << 6 << 0 << 0 << 1 << 96 << 96 << 12 << 6;
        // A larger cell index makes measuring rewrite the record. The returned width is still the
        // old 12 * 8 = 96, while the height already uses the new 9 rows, 9 * 16 = 144.
        QTest::newRow("qr index 5") << 29 << 12 << 6 << 0 << 0 << 5 << 96 << 144 << 17 << 9;
        QTest::newRow("price font 3") << 4 << 9 << 1 << 3 << 1 << 1 << 216 << 72 << 9 << 1;
        QTest::newRow("unit price turned") << 2 << 9 << 1 << 2 << 2 << 1 << 32 << 16 * 12 << 9 << 1;
        // The height is worked out from the 0 rows found, giving 0, and only the stored value is
        // lifted to 1.
        QTest::newRow("rows below 1") << 14 << 12 << 0 << 0 << 1 << 1 << 96 << 0 << 12 << 1;
        // An index past the font table falls back to a cell of one dot by one, so 12 characters
        // measure 12 by 1.
        QTest::newRow("font outside table") << 14 << 12 << 1 << 40 << 1 << 1 << 12 << 1 << 12 << 1;
    }
    void componentExtents() {
        QFETCH(int, kind);
        QFETCH(int, width);
        QFETCH(int, rows);
        QFETCH(int, font);
        QFETCH(int, style);
        QFETCH(int, qrCell);
        QFETCH(int, extentW);
        QFETCH(int, extentH);
        QFETCH(int, storedWidth);
        QFETCH(int, storedRows);
        YxGraphicsScene scene;
        // Set after the scene is built, like the part fields below, so that the constructor's
        // reset can't overwrite the row's values.
        g_QRData[5] = quint8(qrCell);
        // A reference into the global record, so the last two checks see what measuring wrote
        // back.
        TPart &p = g_CurLabel.Parts[kind];
        p.Width = qint16(width);
        p.Rows = qint16(rows);
        p.Font = qint16(font);
        p.Style = quint16(style);
        // Width is measured before height, and the order counts: measuring may change the record,
        // and the expected numbers assume this sequence.
        QCOMPARE(scene.componentWidth(kind), extentW);
        QCOMPARE(scene.componentHeight(kind), extentH);
        QCOMPARE(int(p.Width), storedWidth);
        QCOMPARE(int(p.Rows), storedRows);
    }

    // A record from a file may hold sizes that divide by zero in the rules.
    void hostileRecordMeasures() {
        YxGraphicsScene scene;
        g_CurLabel.Height = -8;
        g_CurLabel.Width = -3;
        for (int k = 0; k < PartCount; ++k) {
            TPart &p = g_CurLabel.Parts[k];
            p.OnLabel = 1;
            p.Style = 2;
            // -32768 is the lowest qint16 and has no positive counterpart in 16 bits; the negative
            // rows, font and label size are out of range too. The test asks only that an item is
            // still created for each part.
            p.Width = -32768;
            p.Rows = -1;
            p.Font = -5;
        }
        scene.addComponentItem();
        QCOMPARE(itemsOf<YxMovableGraphicsItem>(&scene).size(), PartCount);
    }

    void componentOperations() {
        YxGraphicsScene scene;
        // QSignalSpy stores arguments as QVariant, so these types must be registered before the
        // spies are created, or the part name couldn't be read back below.
        qRegisterMetaType<TPart *>();
        qRegisterMetaType<TPartName>();
        QSignalSpy added(&scene, &YxGraphicsScene::addComponent);
        QSignalSpy removed(&scene, &YxGraphicsScene::delComponent);
        QSignalSpy recovered(&scene, &YxGraphicsScene::cursorRecovery);
        for (int k : {0, 1, 4, 20, 29}) {
            g_CurLabel.Parts[k].OnLabel = 1;
            g_CurLabel.Parts[k].Left = qint16(10 * k);
            g_CurLabel.Parts[k].Top = 8;
        }
        scene.addComponentItem();
        // Five parts are marked OnLabel, so five items are announced; parts that are off the label
        // produce no signal.
        QCOMPARE(added.count(), 5);
        QCOMPARE(recovered.count(), 5);
        QCOMPARE(scene.currentShape(), Component);
        auto *price = scene.componentItem(4);
        QVERIFY(price);
        QCOMPARE(price->objectName(), QStringLiteral("Component4"));
        QCOMPARE(price->pos(), QPointF(40, 8));
        QCOMPARE(price->text(), QStringLiteral("X.XX"));
        // The QR part is drawn by the barcode item class. The cast gives null for any other class,
        // and the check after it stops the test before the pointer is used.
        auto *qr = dynamic_cast<YxBarcodeGraphicsItem *>(scene.componentItem(29));
        QVERIFY(qr);
        QCOMPARE(qr->symbology(), 58);
        QCOMPARE(qr->width(), qr->height());

        scene.markComponentItem(4);
        QVERIFY(price->isMarked());
        QVERIFY(!scene.componentItem(1)->isMarked());

        scene.moveComponentItem(4, 10.06, 5.5);
        // Positions are given in units of 8 dots: 10.06 * 8 = 80.48 and 5.5 * 8 = 44. The item
        // keeps the fraction, while the record holds whole dots, so Left becomes 80.
        QCOMPARE(price->pos(), QPointF(80.48, 44));
        QCOMPARE(g_CurLabel.Parts[4].Left, qint16(80));
        QCOMPARE(g_CurLabel.Parts[4].Top, qint16(44));

        const TPart before = g_CurLabel.Parts[7];
        // Removing a part that isn't on the label must neither emit the signal nor touch its
        // record.
        scene.removeComponentItem(7); // not on the label
        QCOMPARE(removed.count(), 0);
        QVERIFY(g_CurLabel.Parts[7] == before);
        scene.removeComponentItem(4);
        QCOMPARE(removed.count(), 1);
        // The second signal argument carries the part name; the first is the TPart pointer.
        QCOMPARE(removed.at(0).at(1).value<TPartName>(), PartPrice);
        QCOMPARE(g_CurLabel.Parts[4].OnLabel, quint8(0));
        QVERIFY(!scene.componentItem(4));
    }

    void stickZoomWheel() {
        YxGraphicsScene scene;
        auto *a = new YxRectGraphicsItem(QRectF(0, 0, 50, 50));
        auto *b = new YxRectGraphicsItem(QRectF(100, 100, 50, 50));
        scene.addItem(a);
        scene.addItem(b);
        QGraphicsSceneWheelEvent none(QEvent::GraphicsSceneWheel);
        none.setDelta(120);
        // Accepted is set beforehand, so the check passes only if the scene itself ignores the
        // wheel when nothing is selected.
        none.setAccepted(true);
        QApplication::sendEvent(&scene, &none);
        QVERIFY(!none.isAccepted());
        // Selects as a user would, with a press and release sent straight to the scene, so no view
        // is needed. The point must lie inside the wanted rectangle: (10, 10) hits a, (110, 110)
        // hits b.
        auto select = [&](QPointF at) {
            QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
            press.setScenePos(at);
            press.setButton(Qt::LeftButton);
            press.setButtons(Qt::LeftButton);
            QApplication::sendEvent(&scene, &press);
            QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
            release.setScenePos(at);
            release.setButton(Qt::LeftButton);
            QApplication::sendEvent(&scene, &release);
        };
        select(QPointF(10, 10));
        QCOMPARE(scene.selectedItem(), a);
        scene.stickItem();
        select(QPointF(110, 110));
        scene.stickItem();
        select(QPointF(10, 10));
        scene.stickItem();
        // Each call puts the selected item one level above the highest so far, so the order a, b,
        // a leaves b at 2 and a at 3.
        QCOMPARE(b->zValue(), 2.0);
        QCOMPARE(a->zValue(), 3.0);
        a->setScale(0.01);
        scene.zoomDownItem();
        // Shrinking from 0.01 stops at 0 and doesn't go negative, which would mirror the item.
        QCOMPARE(a->scale(), 0.0);
        QGraphicsSceneWheelEvent up(QEvent::GraphicsSceneWheel);
        up.setDelta(120);
        QApplication::sendEvent(&scene, &up);
        QVERIFY(up.isAccepted());
        // The wheel step is added, not multiplied, so an item can grow again from scale 0; one
        // notch of 120 gives 0.02.
        QCOMPARE(a->scale(), 0.02);
    }

    void emptyTextsGoWithTheTool() {
        YxLabelGraphicsView view;
        YxGraphicsScene *scene = view.labelScene();
        auto *empty = new YxTextGraphicsItem();
        auto *full = new YxTextGraphicsItem();
        full->setItemText("kept");
        scene->addItem(empty);
        scene->addItem(full);
        // Switching tools discards text items without content, so the pointer named empty must not
        // be used after this call.
        scene->setCurrentShape(Rect);
        QCOMPARE(itemsOf<YxTextGraphicsItem>(scene).size(), 1);
        QCOMPARE(itemsOf<YxTextGraphicsItem>(scene).first(), full);
        // The pen slot with the editor hidden leaves the editor's colour alone.
        const QColor before = scene->textEditor()->textColor();
        scene->slotPenChanged(QPen(Qt::red));
        QCOMPARE(scene->textEditor()->textColor(), before);
    }
};

// Graphics items and the view need a full QApplication, unlike the record tests. The moc include
// below serves the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TstLabeldocScene)
#include "tst_labeldoc_scene.moc"
