/*
 * Prepares what a transfer test needs: a program directory with FTP settings and status pictures,
 * and a table of scales in memory. The constructor fills the table, so rows can be set at once,
 * but setUp() must succeed before setFtp(), which works on the settings object made there. The
 * fixture owns that object and lends it to the program through g_FtpParamCfg until the destructor
 * runs. The file helpers write under the same directory, so the cells of a row can name their
 * files.
 */
#include "fixture_transfer.h"

#include "app/cipher.h"
#include "app/ftpparamcfg.h"
#include "manager/plufile.h"
#include "jobs/tplu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TransferFixture::TransferFixture() : m_model(500, 16) {
    for (int r = 0; r < 500; ++r) {
        for (int c = 0; c < 16; ++c) {
            auto *item = new QStandardItem();
            if (c == 0) {
                item->setCheckable(true);
                item->setCheckState(Qt::Unchecked);
            }
            m_model.setItem(r, c, item);
        }
    }
}

TransferFixture::~TransferFixture() {
    // Cleared here because m_ftp is destroyed right after this body, and the global would then
    // point to a freed object.
    g_FtpParamCfg = nullptr;
}

bool TransferFixture::setUp(const CommFixture::Options &options) {
    if (!m_comm.setUp(options))
        return false;
    // The status pictures of the program directory.
    const QString images = qEnvironmentVariable("VKT_SOURCE_DIR") + QStringLiteral("/Images");
    QFile::link(images, filePath(QStringLiteral("Images")));
    m_ftp = std::make_unique<FtpParamCfg>(filePath(QStringLiteral("ftpParamCfg.CFG")));
    g_FtpParamCfg = m_ftp.get();
    return true;
}

bool TransferFixture::writeFile(const QString &name, const QByteArray &content) {
    const QString path = filePath(name);
    // A name may carry a subfolder, as in shop/a.MSG; it is made first because QFile creates no
    // folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(content) == content.size();
}

void TransferFixture::setModelRow(QStandardItemModel *model, int row, const RowSpec &s) {
    for (int c = 0; c < 16; ++c) {
        if (!model->item(row, c))
            model->setItem(row, c, new QStandardItem());
    }
    model->item(row, 0)->setCheckable(true);
    model->item(row, 0)->setCheckState(s.ticked ? Qt::Checked : Qt::Unchecked);
    // Columns 2, 3 and 11 are not in this list and keep their text.
    const QPair<int, QString> cells[] = {{1, s.name},     {4, s.remarks},       {5, s.address},
                                         {6, s.pluFile},  {7, s.updateFile},    {8, s.labelD0},
                                         {9, s.labelD1},  {10, s.hotkeyFile},   {12, s.storeName},
                                         {13, s.contact}, {14, s.serialNumber}, {15, s.isTran}};
    for (const auto &c : cells)
        model->item(row, c.first)->setText(c.second);
}

void TransferFixture::setFtp(bool enabled, const QString &server, int port, const QString &user,
                             const QString &password, const QString &path) {
    m_ftp->setIsFtpEnabled(enabled);
    m_ftp->setFtpServer(server);
    m_ftp->setFtpPort(port);
    m_ftp->setFtpUserName(user);
    m_ftp->setFtpPassword(encryptText(password));
    m_ftp->setFtpFilePath(path);
    m_ftp->sync();
}

bool TransferFixture::writePluFile(const QString &name, int count) {
    TPluList list;
    for (int k = 1; k <= count; ++k) {
        QStringList fields;
        fields << QString::number(k) << QStringLiteral("PLU %1").arg(k) << QString::number(k);
        list.append(pluFromFields(fields));
    }
    const QString path = filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The leading :: picks the free function, which this member's own name hides.
    return ::writePluFile(path, list);
}
