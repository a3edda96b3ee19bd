#include "dataimportcfg.h"
#include "fixture_app.h"
#include "ftpparamcfg.h"
#include "localconfig.h"
#include "tables.h"
#include "app/vercontrlconfig.h"
#include "app/yxconfig.h"
#include "yxupdatefilecfg.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <QtTest>

#include <memory>

// Every settings file that the program keeps, with no file present.
class TestConfigs : public QObject {
    Q_OBJECT
private slots:
    void init();

    void yxConfigDefaults();
    void yxConfigUpperCasesCompanyAndNation();
    void yxConfigWindowsFile();
    void yxConfigSetterWritesOnlyAChange();
    void yxConfigSetCompanyIdOtherCaseWrites();
    void yxConfigSetPositionAlwaysWrites();
    void yxConfigPositionClamped_data();
    void yxConfigPositionClamped();
    void yxConfigFunBinFileNotCached();
    void yxConfigRemoveKeyFlushes();
    void yxConfigWeightUnitIdsRoundTrip();
    void yxConfigCharEncodingPerObject();
    void yxConfigDetachedLeavesProgramValues();
    void yxConfigGroupKeys();
    void yxConfigValuesNotTornAcrossThreads();

    void verContrlDefaults();
    void verContrlUpperCaseAndIndependentCopies();

    void localConfigDefaults();
    void localConfigSetters();

    void ftpDefaults();
    void ftpPasswordWrites();

    void updateFileDefaults();
    void updateFileWritesTwice();

    void dataImportDefaults();
    void dataImportDialogValues();
    void dataImportLabelTypeNames();
};

void TestConfigs::init() {
    // Back to the state of program start for the mutable tables.
    for (int i = 0; i < LabelTypeCount; ++i)
        labelTypeNames[i] = labelTypeKeys[i];
    for (auto &v : userWeightUnitValues)
        v.clear();
}

void TestConfigs::yxConfigDefaults() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    priceDecimals = 7;
    {
        YxConfig c(path);
        QCOMPARE(c.caption(), QString("VKT500"));
        QCOMPARE(c.position(), 2);
        QCOMPARE(priceDecimals, 2);
        QCOMPARE(c.exchangeRate(), QString("0"));
        QCOMPARE(c.workDir(), QString());
        QCOMPARE(c.funBinFile(), QString());
        QCOMPARE(c.downloadPluTime(), QString("00:00"));
        QCOMPARE(c.updatePluTime(), QString("00:00"));
        QCOMPARE(c.updatePriceTime(), QString("00:00"));
        QCOMPARE(c.uploadSalesTime(), QString("00:00"));
        QCOMPARE(c.cycDownloadPLUInterval(), 240);
        // The cycles: the shortest the preferences offer.
        QCOMPARE(c.cycUpdatePLUMin(), 1);
        QCOMPARE(c.cycUpdatePLUSec(), 0);
        QCOMPARE(c.cycUpdatePriceMin(), 1);
        QCOMPARE(c.cycUpdatePriceSec(), 0);
        QCOMPARE(c.cycUploadInterval(), 15);
        QVERIFY(!c.isDownloadPLU() && !c.isCycDownloadPLU() && !c.isUpdatePLU() && !c.isCycUpdatePLU());
        QVERIFY(!c.isAutoUpdatePLU() && !c.isUpdatePrice() && !c.isCycUpdatePrice());
        QVERIFY(!c.isUploadSales() && !c.isCycUploadSales());
        QVERIFY(!c.lockTareFlag() && !c.isFullCode());
        QVERIFY(!c.isTicketAlign());
        QCOMPARE(c.certiStatus(), 0);
        QVERIFY(!c.isShowExchangeSet());
        QVERIFY(c.isShowSetFun_Copies());
        QVERIFY(!c.isShowVenderPwdSet() && !c.isLoginPwd() && !c.isShowCusHotKeyFun() && !c.isShowTickNo());
        QVERIFY(!c.isShowDiscountLabel() && !c.isShowIMInput());
        QVERIFY(c.isConfirmMakeFont());
        QVERIFY(!c.isUsePluName2() && !c.isShowVAT() && !c.isNetSendWeight() && !c.isShowChgPrice());
        QVERIFY(c.isClearMessage());
        QVERIFY(!c.isDebug());
        QCOMPARE(c.charEncoding(), QString());
        QCOMPARE(c.companyID(), QString());
        QCOMPARE(c.lfcodeLen(), 6);
        QCOMPARE(c.nation(), QString("CHINESE"));
        for (int k = 0; k < WeightUnitCount; ++k)
            QCOMPARE(userWeightUnitValues[k], QString::number(k));
        QCOMPARE(YxConfig::programValues().caption, QString("VKT500"));
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
}

void TestConfigs::yxConfigUpperCasesCompanyAndNation() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[Version]\nCompanyID=mertal\n[Setting]\nNation=pirda\nLfcodeLen=10\n"));
    YxConfig c(path);
    QCOMPARE(c.companyID(), QString("MERTAL"));
    QCOMPARE(c.nation(), QString("PIRDA"));
    QCOMPARE(c.lfcodeLen(), 10);
}

void TestConfigs::yxConfigWindowsFile() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path,
                      "[vkt500]\r\nposition=3\r\nvkt500caption=Shop\r\n[function]\r\nIsUsePluName2=1\r\n"
                      "isshowvat=true\r\nischarencoding=x\r\ncharencoding=GBK\r\n[weightidset]\r\n4=KG\r\n"));
    YxConfig c(path);
    QCOMPARE(c.position(), 3);
    QCOMPARE(priceDecimals, 3);
    QCOMPARE(c.caption(), QString("Shop"));
    QVERIFY(c.isUsePluName2());
    QVERIFY(c.isShowVAT());
    QCOMPARE(c.charEncoding(), QString("GBK"));
    QCOMPARE(userWeightUnitValues[4], QString("KG"));
    QCOMPARE(userWeightUnitValues[5], QString("5"));
}

void TestConfigs::yxConfigSetterWritesOnlyAChange() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    {
        YxConfig c(path);
        c.setIsDownloadPLU(false);        // equal to the cached value
        c.setCycDownloadPLUInterval(240); // equal
        c.setDownloadPluTime("00:00");    // equal
        c.setExchangeRate("0");           // equal
        c.setLfcodeLen(6);                // equal
        c.setCharEncoding(QString());     // equal
        QVERIFY(!c.contains("Schedule", "IsDownloadPLU"));
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
    {
        YxConfig c(path);
        c.setIsDownloadPLU(true);
        QVERIFY(c.isDownloadPLU());
        c.setDownloadPluTime("06:30");
        c.setCycUploadInterval(20);
        c.setIsFullCode(true);
        c.setCertiStatus(1);
    }
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("IsDownloadPLU=true"));
    QVERIFY(text.contains("DownloadPluTime=06:30"));
    QVERIFY(text.contains("CycUploadInterval=20"));
    QVERIFY(text.contains("isFullCode=true"));
    QVERIFY(text.contains("CertiStatus=1"));
    QVERIFY(!text.contains("IsCycDownloadPLU"));
    YxConfig again(path);
    QVERIFY(again.isDownloadPLU());
    QCOMPARE(again.downloadPluTime(), QString("06:30"));
    QCOMPARE(again.cycUploadInterval(), 20);
}

void TestConfigs::yxConfigSetCompanyIdOtherCaseWrites() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[Version]\nCompanyID=NUVREL\n"));
    YxConfig c(path);
    QCOMPARE(c.companyID(), QString("NUVREL"));
    c.setCompanyID("NUVREL");
    c.sync();
    QVERIFY(readAll(path).contains("CompanyID=NUVREL"));
    c.setCompanyID("nuvrel");
    QCOMPARE(c.companyID(), QString("nuvrel")); // stored as given
    c.sync();
    QVERIFY(readAll(path).contains("CompanyID=nuvrel"));
    c.load();
    QCOMPARE(c.companyID(), QString("NUVREL"));
}

void TestConfigs::yxConfigSetPositionAlwaysWrites() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[VKT500]\nPosition=3\n"));
    YxConfig c(path);
    QCOMPARE(c.position(), 3);
    c.setPosition(3);
    c.sync();
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("Position=3"));
    QVERIFY(text.contains("[Setting]"));
    QVERIFY(text.contains("DecimalDigits=3"));
    QCOMPARE(priceDecimals, 3);
    c.setPosition(1);
    QCOMPARE(c.position(), 1);
    QCOMPARE(priceDecimals, 1);
}

void TestConfigs::yxConfigPositionClamped_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("afterSet");
    QTest::newRow("largest int") << QByteArray("2147483647") << 3 << 2147483647 << 3;
    QTest::newRow("hundred million") << QByteArray("100000000") << 3 << 100000000 << 3;
    QTest::newRow("negative") << QByteArray("-5") << 0 << -1 << 0;
    QTest::newRow("serialised list") << QByteArray("@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)") << 0 << 2
                                     << 2;
    QTest::newRow("in range") << QByteArray("1") << 1 << 3 << 3;
}

void TestConfigs::yxConfigPositionClamped() {
    QFETCH(QByteArray, stored);
    QFETCH(int, loaded);
    QFETCH(int, set);
    QFETCH(int, afterSet);
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[VKT500]\nPosition=" + stored + "\n"));
    YxConfig c(path);
    QCOMPARE(c.position(), loaded);
    QCOMPARE(priceDecimals, loaded);
    YxConfig detached(path, nullptr, YxConfig::Detached);
    QCOMPARE(detached.position(), loaded);
    c.setPosition(set);
    QCOMPARE(c.position(), afterSet);
    QCOMPARE(priceDecimals, afterSet);
    c.sync();
    QVERIFY(readAll(path).contains("Position=" + QByteArray::number(afterSet)));
}

void TestConfigs::yxConfigFunBinFileNotCached() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    YxConfig c(path);
    c.setFunBinFile("/a/b.bin");
    QCOMPARE(c.funBinFile(), QString("/a/b.bin"));
    BaseConfig other(path);
    other.setValue("VKT500", "FunBinFile", "/c.bin");
    QCOMPARE(c.funBinFile(), QString("/c.bin"));
}

void TestConfigs::yxConfigRemoveKeyFlushes() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    QVERIFY(writeFile(path, "[Function]\nIsFtpServer=1\nKeep=2\n"));
    YxConfig c(path);
    c.setValue("Function", "Added", 3); // pending, not yet on disk
    QVERIFY(!c.removeKey("Function", "Missing"));
    QByteArray text = readAll(path);
    QVERIFY(text.contains("Added=3")); // the flush happened anyway
    QVERIFY(text.contains("IsFtpServer=1"));
    QVERIFY(text.contains("Keep=2"));
    QVERIFY(c.removeKey("function", "isftpserver"));
    text = readAll(path);
    QVERIFY(!text.contains("IsFtpServer"));
    QVERIFY(text.contains("Keep=2"));
}

void TestConfigs::yxConfigWeightUnitIdsRoundTrip() {
    ProgramDirFixture dir;
    const QString path = programFilePath("SYSTEM.CFG");
    {
        YxConfig c(path);
        for (int k = 0; k < WeightUnitCount; ++k)
            userWeightUnitValues[k] = QStringLiteral("id%1").arg(k);
        c.writeWeightUnitNames();
    }
    for (auto &v : userWeightUnitValues)
        v.clear();
    YxConfig again(path);
    for (int k = 0; k < WeightUnitCount; ++k)
        QCOMPARE(userWeightUnitValues[k], QStringLiteral("id%1").arg(k));
}

void TestConfigs::yxConfigCharEncodingPerObject() {
    ProgramDirFixture dir;
    YxConfig a(programFilePath("SYSTEM.CFG"));
    YxConfig b(programFilePath("SYSTEM.CFG"));
    a.setCharEncoding("BIG5");
    QCOMPARE(a.charEncoding(), QString("BIG5"));
    QCOMPARE(b.charEncoding(), QString());
}

void TestConfigs::yxConfigDetachedLeavesProgramValues() {
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("SYSTEM.CFG"), "[Version]\nCompanyID=OMBREK\n[VKT500]\nPosition=3\n"));
    QVERIFY(writeFile(programFilePath("funsetdef.cfg"), "[Default]\nisFullCode=true\nA=1\n"));
    YxConfig main(programFilePath("SYSTEM.CFG"));
    userWeightUnitValues[1] = "G";
    {
        YxConfig other(programFilePath("funsetdef.cfg"), nullptr, YxConfig::Detached);
        QCOMPARE(other.companyID(), QString()); // its own file
        QVERIFY(other.isFullCode());
        other.setIsFullCode(false);
        other.setLockTareFlag(true);
        other.setPosition(1);
        other.load(); // no effect on the program-wide values
    }
    QCOMPARE(main.companyID(), QString("OMBREK"));
    QCOMPARE(main.position(), 3);
    QCOMPARE(priceDecimals, 3);
    QVERIFY(!main.isFullCode());
    QVERIFY(!main.lockTareFlag());
    QCOMPARE(userWeightUnitValues[1], QString("G"));
    const QByteArray text = readAll(programFilePath("funsetdef.cfg"));
    QVERIFY(text.contains("isFullCode=false"));
    QVERIFY(text.contains("LockTareFlag=true"));
    QVERIFY(text.contains("Position=1"));
}

void TestConfigs::yxConfigGroupKeys() {
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("SYSTEM.CFG"), "[Default]\nA=1\nbyte%5B1%20%20%5D=2\n"));
    YxConfig c(programFilePath("SYSTEM.CFG"));
    QStringList keys = c.groupKeys("Default");
    keys.sort();
    QCOMPARE(keys, (QStringList{"A", "byte[1  ]"}));
}

namespace {
class SnapshotReader : public QThread {
public:
    SnapshotReader(YxConfig *c, QAtomicInt *stop) : m_c(c), m_stop(stop) {}
    int torn = 0;
    QAtomicInt reads{0};

protected:
    void run() override {
        while (!m_stop->loadAcquire()) {
            // The two files differ in every value: a snapshot must be all A or all B.
            const YxConfigValues v = YxConfig::programValues();
            const bool a =
                v.companyID == QLatin1String("AAAA") && v.lfcodeLen == 6 && v.exchangeRate == "1.5";
            const bool b =
                v.companyID == QLatin1String("BBBBBBBB") && v.lfcodeLen == 10 && v.exchangeRate == "2.75";
            if (!a && !b)
                ++torn;
            const QString id = m_c->companyID();
            if (id != QLatin1String("AAAA") && id != QLatin1String("BBBBBBBB"))
                ++torn;
            reads.ref();
        }
    }

private:
    YxConfig *m_c;
    QAtomicInt *m_stop;
};
} // namespace

void TestConfigs::yxConfigValuesNotTornAcrossThreads() {
    ProgramDirFixture dir;
    QVERIFY(writeFile(programFilePath("a.cfg"), "[Version]\nCompanyID=aaaa\n[VKT500]\nExchangeRate=1.5\n"));
    QVERIFY(
        writeFile(programFilePath("b.cfg"),
                  "[Version]\nCompanyID=bbbbbbbb\n[Setting]\nLfcodeLen=10\n[VKT500]\nExchangeRate=2.75\n"));
    YxConfig a(programFilePath("a.cfg"));
    YxConfig b(programFilePath("b.cfg"));
    QAtomicInt stop(0);
    SnapshotReader r(&a, &stop);
    r.start();
    // Enough loads that the reader overlaps many of them.
    int i = 0;
    while (i < 500 || r.reads.loadAcquire() < 5000)
        (i++ % 2 ? a : b).load();
    stop.storeRelease(1);
    QVERIFY(r.wait(10000));
    QCOMPARE(r.torn, 0);
}

void TestConfigs::verContrlDefaults() {
    ProgramDirFixture dir;
    const QString path = programFilePath("vctdata.dat");
    {
        VerContrlConfig v(path);
        QVERIFY(!v.isNewCardMsg() && !v.isFtpServer() && !v.isExtendNewCusBar() && !v.isModifyPluPrompt());
        QCOMPARE(v.codeLen(), 10);
        QVERIFY(!v.isShowInputA_Z() && !v.isShowPluAddinfo() && !v.isShowDisCountedPrice());
        QVERIFY(!v.isShowLablebin() && !v.isShowScaleStatus() && !v.isShowProductSNInfo());
        QVERIFY(!v.isShowSyncPrnUnitPrice());
        QCOMPARE(v.defaultCommsProto(), 0);
        QCOMPARE(v.upgradeFirmwareProto(), 0);
        QCOMPARE(v.isShowPrnDateInfo(), 0);
        QVERIFY(!v.isShowLfcodePRNLen() && !v.isShowFirmwareVerOnTest() && !v.isShowNoRound());
        QVERIFY(!v.isShowFloatingClerk() && !v.isShowQrcodeOpPCSWeight() && !v.isPrnOriginalPrice());
        QVERIFY(!v.barATOZIsLowercase() && !v.isShowBathHeadInfo() && !v.isGenUpdatelog());
        QVERIFY(v.isShowfreeSalepluSet());
        QVERIFY(!v.isShowMertalDailyReport() && !v.isCreateCN13x24Fnt() && !v.isUsePluName2());
        QVERIFY(!v.isShowPcsAmount() && !v.isUseAI() && !v.isShowPinYinInputmethod());
        QVERIFY(!v.isShowSerialNumber() && !v.isShowGSTSet());
        QCOMPARE(v.lfcodeLen(), 0);
        QCOMPARE(v.version(), QString("V2.0.3"));
        QCOMPARE(v.companyID(), QString());
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
}

void TestConfigs::verContrlUpperCaseAndIndependentCopies() {
    ProgramDirFixture dir;
    const QString path = programFilePath("vctdata.dat");
    QVERIFY(writeFile(path,
                      "[version]\r\ncompanyid=feluna\r\nVersion=V9\r\n[function]\r\nisgenupdatelog=1\r\n"
                      "IsShowPrnDateInfo=1\r\nCodeLen=13\r\n[Setting]\r\nLfcodeLen=10\r\n"));
    VerContrlConfig a(path);
    QCOMPARE(a.companyID(), QString("FELUNA"));
    QCOMPARE(a.version(), QString("V9"));
    QVERIFY(a.isGenUpdatelog());
    QCOMPARE(a.isShowPrnDateInfo(), 1);
    QCOMPARE(a.codeLen(), 13);
    QCOMPARE(a.lfcodeLen(), 10);
    {
        BaseConfig writer(path);
        writer.setValue("Version", "CompanyID", "other");
    }
    VerContrlConfig b(path);
    QCOMPARE(b.companyID(), QString("OTHER"));
    QCOMPARE(a.companyID(), QString("FELUNA"));
}

void TestConfigs::localConfigDefaults() {
    ProgramDirFixture dir;
    const QString path = programFilePath("localdata.dat");
    {
        LocalConfig c(path);
        QCOMPARE(c.workDir(), QString());
        QVERIFY(c.workDir().isEmpty());
        QCOMPARE(c.updateFileDir(), QString());
        QCOMPARE(c.commsProto(), 0);
        c.setCommsProto(0);
        c.setWorkDir(QString());
        c.setUpdateFileDir(QString());
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
}

void TestConfigs::localConfigSetters() {
    ProgramDirFixture dir;
    const QString path = programFilePath("localdata.dat");
    {
        LocalConfig c(path);
        c.setWorkDir("/data/Work");
        c.setCommsProto(1);
    }
    {
        LocalConfig c(path);
        QCOMPARE(c.workDir(), QString("/data/Work"));
        QCOMPARE(c.commsProto(), 1);
        c.setWorkDir("/data/work"); // other letter case: written
        QCOMPARE(c.workDir(), QString("/data/work"));
    }
    QVERIFY(readAll(path).contains("WorkDir=/data/work"));
}

void TestConfigs::ftpDefaults() {
    ProgramDirFixture dir;
    const QString path = programFilePath("ftpParamCfg.CFG");
    {
        FtpParamCfg f(path);
        QCOMPARE(f.ftpPort(), 2810);
        QCOMPARE(f.labelFtpPort(), 2820);
        QVERIFY(!f.isFtpEnabled());
        for (const QString &s :
             {f.exportToFtpDir(), f.ftpServer(), f.ftpFilePath(), f.ftpUserName(), f.ftpPassword(),
              f.labelFtpServer(), f.labelFtpFilePath(), f.labelFtpUser(), f.labelFtpPassword()})
            QVERIFY(s.isEmpty());
        QCOMPARE(FtpParamCfg::programValues().ftpPort, 2810);
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
}

void TestConfigs::ftpPasswordWrites() {
    ProgramDirFixture dir;
    const QString path = programFilePath("ftpParamCfg.CFG");
    QVERIFY(writeFile(path, "[FtpSet]\nFtpPassword=0011aabb\n"));
    {
        FtpParamCfg f(path);
        QCOMPARE(f.ftpPassword(), QString("0011aabb"));
        f.setFtpPassword("0011aabb"); // unchanged: nothing written
        f.setFtpPort(2810);
    }
    QCOMPARE(readAll(path), QByteArray("[FtpSet]\nFtpPassword=0011aabb\n"));
    {
        FtpParamCfg f(path);
        f.setLabelFtpPassword("NotHex Text"); // stored as given
        QCOMPARE(f.labelFtpPassword(), QString("NotHex Text"));
    }
    const QByteArray text = readAll(path);
    QVERIFY(text.contains("LabelFtpPassword=NotHex Text"));
    QVERIFY(text.contains("FtpPassword=0011aabb"));
    QVERIFY(!text.contains("spinFtpPort"));
}

void TestConfigs::updateFileDefaults() {
    ProgramDirFixture dir;
    const QString path = programFilePath(SettingsFile::FtpUpdate);
    {
        YxUpdatefileCfg none(path);
        QCOMPARE(none.updateTime(), QString("2000-01-01 00:00:00"));
        QCOMPARE(none.pluFile(), QString());
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(writeFile(path, "[UserWeightUnit]\n0=kilo\n"));
    YxUpdatefileCfg u(path);
    QCOMPARE(u.updateTime(), QString("2000-01-01 00:00:00"));
    QCOMPARE(u.pluFile(), QString());
    QCOMPARE(u.labelD0(), QString());
    QCOMPARE(u.labelD1(), QString());
    QCOMPARE(u.hotKeyFile(), QString());
}

void TestConfigs::updateFileWritesTwice() {
    ProgramDirFixture dir;
    const QString path = programFilePath("pkg/ftpupdate.cfg");
    {
        YxUpdatefileCfg u(path);
        u.setPluFile("a.PLU");
        u.setPluFile("a.PLU");
        u.setHotKeyFile("k.key");
        u.setUpdateTime("2024.01.31 10:00:00");
        QCOMPARE(u.pluFile(), QString("a.PLU"));
    }
    const QByteArray text = readAll(path);
    QCOMPARE(text.count("PluFile="), 1);
    QVERIFY(text.contains("HotKeyfile=k.key"));
    YxUpdatefileCfg again(path);
    QCOMPARE(again.updateTime(), QString("2024.01.31 10:00:00"));
}

void TestConfigs::dataImportDefaults() {
    ProgramDirFixture dir;
    const QString path = programFilePath("dataimport.CFG");
    labelTypeNames[5] = "stale";
    {
        DataImportCfg d(path);
        QCOMPARE(d.edtCustSep(), QString());
        QCOMPARE(d.cboxPluSep(), 0);
        QVERIFY(!d.chkHotKey());
        QCOMPARE(d.cboxHotKey(), QString("1"));
        QVERIFY(d.chkPluName());
        QCOMPARE(d.cboxPluName(), QString("2"));
        QVERIFY(d.chkLfCode());
        QCOMPARE(d.cboxLfcode(), QString("3"));
        QVERIFY(d.chkCode());
        QCOMPARE(d.cboxCode(), QString("4"));
        QVERIFY(!d.chkBarCode());
        QCOMPARE(d.cboxBarCode(), QString("5"));
        QVERIFY(d.chkUnitPrice());
        QCOMPARE(d.cboxUnitPrice(), QString("6"));
        QVERIFY(d.chkDiv100());
        QVERIFY(d.chkDiv1000());
        QVERIFY(d.chkWeightUnit());
        QCOMPARE(d.cboxWeightPos(), QString("7"));
        QVERIFY(!d.chkFixWeightUnit());
        QCOMPARE(d.cboxFixWeightUnit(), 4);
        QVERIFY(!d.chkDeptMent());
        QCOMPARE(d.cboxDeptMent(), QString("9"));
        QVERIFY(!d.chkTare());
        QCOMPARE(d.cboxTare(), QString("10"));
        QVERIFY(!d.chkShleftime());
        QCOMPARE(d.cboxShleftime(), QString("11"));
        QVERIFY(!d.chkTolerance());
        QCOMPARE(d.cboxTolerance(), QString("14"));
        QVERIFY(!d.chkPluName2());
        QCOMPARE(d.cboxPluName2(), QString("15"));
        QVERIFY(!d.chkVAT());
        QCOMPARE(d.cboxVAT(), QString("28"));
        QVERIFY(!d.chgPrice());
        QCOMPARE(d.chgPriceColumn(), QString("29"));
        QVERIFY(d.chkDiscountedPrice());
        QCOMPARE(d.cboxDiscountedPrice(), QString("20"));
        QVERIFY(!d.chkLabel());
        QCOMPARE(d.cboxLabel(), 14);
        QVERIFY(!d.chkPackageWeight());
        QCOMPARE(d.cboxPackageWeight(), 11);
        QVERIFY(!d.chkMFGdate());
        QCOMPARE(d.cboxMFGdate(), 19);
        QVERIFY(!d.chkPriceMode());
        QCOMPARE(d.cboxPriceMode(), 39);
        QVERIFY(!d.chkSalemode());
        QCOMPARE(d.cboxSalemode(), 40);
        QVERIFY(!d.chkPackagetype());
        QCOMPARE(d.cboxPackagetype(), 41);
        QVERIFY(!d.chkMaxWeight());
        QCOMPARE(d.cboxMaxWeight(), 42);
        QVERIFY(!d.chkMinWeight());
        QCOMPARE(d.cboxMinWeight(), 43);
        QVERIFY(!d.chkMRPUnitPrice());
        QCOMPARE(d.cboxMRPUnitPrice(), 25);
        QVERIFY(!d.chkTaxtype());
        QCOMPARE(d.cboxTaxtype(), 26);
        for (int i = 0; i < LabelTypeCount; ++i)
            QCOMPARE(labelTypeNames[i], labelTypeKeys[i]);
    }
    QCoreApplication::processEvents();
    QVERIFY(!QFileInfo::exists(path));
}

void TestConfigs::dataImportDialogValues() {
    ProgramDirFixture dir;
    DataImportCfg d(programFilePath("dataimport.CFG"));
    // As the import settings dialog stores them.
    d.setValue(ImportKey::GroupImportPluSet, "ChkCode", 0);
    QVERIFY(!d.chkCode());
    QVERIFY(d.chkLfCode());
    d.setValue(ImportKey::GroupImportPluSet, "ChkChgPrice", 1);
    d.setValue(ImportKey::GroupImportPluSet, "CboxChgPrice", "31");
    QVERIFY(d.chgPrice());
    QCOMPARE(d.chgPriceColumn(), QString("31"));
    d.setValue(ImportKey::GroupImportPluSet, "CboxLabel", "x");
    QCOMPARE(d.cboxLabel(), 0);
    d.setValue(ImportKey::GroupImportPluSet, "CboxPluSep", 5);
    d.setValue(ImportKey::GroupImportPluSet, "edtCustSep", "|");
    QCOMPARE(d.cboxPluSep(), 5);
    QCOMPARE(d.edtCustSep(), QString("|"));
    // A reader that spells the key in another case ("CboxLfcodeLen").
    d.setValue(ImportKey::GroupImportPluSet, "CboxLFCodeLen", "8");
    QCOMPARE(d.getInt(ImportKey::GroupImportPluSet, "CboxLfcodeLen", 0), 8);
}

void TestConfigs::dataImportLabelTypeNames() {
    ProgramDirFixture dir;
    const QString path = programFilePath("dataimport.CFG");
    {
        DataImportCfg d(path);
        labelTypeNames[5] = "Meat";
        d.saveLabelTypeNames();
    }
    labelTypeNames[5] = "C1";
    DataImportCfg again(path);
    QCOMPARE(labelTypeNames[5], QString("Meat"));
    QCOMPARE(labelTypeNames[4], QString("C0"));
    QCOMPARE(again.getString(ImportKey::GroupLabelTypeSet, "C1"), QString("Meat"));
    QCOMPARE(again.childKeys(ImportKey::GroupLabelTypeSet).size(), LabelTypeCount);
}

QTEST_GUILESS_MAIN(TestConfigs)
#include "tst_app_configs.moc"
