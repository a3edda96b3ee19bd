#pragma once

#include <QString>

// The program directory holds the settings files, DB/, Log/, the scale
// library, Images/ and Lang/. It is the executable's directory unless a test
// (or a tool) points it elsewhere.
QString programDir();
void setProgramDir(const QString &dir);
// programDir() + "/" + name.
QString programFilePath(const QString &name);
