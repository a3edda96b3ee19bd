#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Grabs a shown widget to <build>/screens/<name>.png for people to look at.
// Returns the path written, or an empty string when the grab failed.
inline QString saveScreenshot(QWidget *w, const QString &name)
{
    QString dir = qEnvironmentVariable("VKT_SCREENS_DIR");
    if (dir.isEmpty())
        dir = QDir::currentPath() + "/screens";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name + ".png";
    const QPixmap pix = w->grab();
    if (pix.isNull() || !pix.save(path))
        return QString();
    return path;
}
