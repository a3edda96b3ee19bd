#include "manager/ailabel.h"

#include "app/cipher.h"
#include "app/ftpparamcfg.h"

#include <QAbstractItemModel>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
constexpr int kSerialDigits = 4;
}

QString ftpParamsJson() {
    const FtpParamValues v = FtpParamCfg::programValues();
    const QString server = v.labelFtpServer.trimmed();
    if (server.isEmpty())
        return QString();
    const QString user = v.labelFtpUser.trimmed();
    if (user.isEmpty())
        return QString();
    const QString password = v.labelFtpPassword.trimmed();
    if (password.isEmpty())
        return QString();
    if (v.labelFtpPort == 0)
        return QString();

    QJsonObject obj;
    obj.insert(QStringLiteral("Ipaddr"), server);
    obj.insert(QStringLiteral("Username"), user);
    obj.insert(QStringLiteral("Password"), decryptText(password));
    obj.insert(QStringLiteral("Port"), v.labelFtpPort);
    obj.insert(QStringLiteral("FTPAddr"), v.labelFtpFilePath.trimmed() + QStringLiteral("/ailabel.zip"));
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Indented));
}

QString incrementSerialNumber(const QString &text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return text;
    bool ok = false;
    int number = text.right(kSerialDigits).toInt(&ok, 10);
    if (!ok)
        number = 0;
    const QString digits =
        QString::number(qint64(number) + 1).rightJustified(kSerialDigits, QLatin1Char('0'));
    const QString prefix =
        trimmed.size() > kSerialDigits ? trimmed.left(trimmed.size() - kSerialDigits) : QString();
    return prefix + digits;
}

bool increaseSerialNumber(QAbstractItemModel &model, int row, int column) {
    if (row < 0 || row >= model.rowCount() || column < 0 || column >= model.columnCount())
        return false;
    const QModelIndex index = model.index(row, column);
    const QString text = model.data(index).toString();
    if (text.trimmed().isEmpty())
        return false;
    return model.setData(index, incrementSerialNumber(text));
}
