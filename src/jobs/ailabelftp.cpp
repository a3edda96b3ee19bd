/*
 * Builds the JSON text with the AI-label FTP settings, giving up with an empty string as soon as a
 * required value is missing.
 */
#include "jobs/ailabelftp.h"

#include "app/cipher.h"
#include "app/ftpparamcfg.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    // The password is checked for emptiness in its stored form and deciphered only here.
    obj.insert(QStringLiteral("Password"), decryptText(password));
    obj.insert(QStringLiteral("Port"), v.labelFtpPort);
    // A configured path of "/ai" gives "/ai/ailabel.zip"; an empty path is accepted and gives
    // "/ailabel.zip".
    obj.insert(QStringLiteral("FTPAddr"), v.labelFtpFilePath.trimmed() + QStringLiteral("/ailabel.zip"));
    return QString::fromUtf8(QJsonDocument(obj).toJson(QJsonDocument::Indented));
}
