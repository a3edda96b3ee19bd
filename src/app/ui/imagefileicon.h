#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// An icon read from an image file of the program's own (its toolbars, its
// window): the format is the one the file's suffix names. Qt's own reading
// of an icon file asks every image plugin whether it knows the content, and
// loading them all (and the libraries behind them) was a noticeable share
// of the manager's start; this loads at most the one plugin the suffix
// needs. Every image the file holds (the sizes of an .ico) is kept; an
// unreadable file gives a null icon, as QIcon(path) does.
QIcon imageFileIcon(const QString &path);

// An icon of one picture per size, each read from its own file as above;
// a null icon unless every file reads.
QIcon imageFilesIcon(const QStringList &paths);
