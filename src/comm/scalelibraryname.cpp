/*
 * Gives the bare library file name, without a directory.
 */
#include "comm/scalelibraryname.h"

QString scaleLibraryFileName()
{
    return QStringLiteral("libyxslabelscale.so");
}
