#pragma once

#include <QString>

// File name of the scale library in the program directory. Apart from the
// binding so that code that only names the file (the update package) needs
// no communication thread.
QString scaleLibraryFileName();
