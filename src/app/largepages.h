#pragma once

#include <QtGlobal>

// Asks the system to back a large block of fresh memory (a whole file read
// at once, the records made of it) with 2 MiB pages where it has them: taken
// 4 KiB at a time, one fault each, 200 MB cost more than the work done on
// them. A hint only, for blocks of 8 MiB and more; nothing elsewhere.
void adviseLargePages(void *data, qint64 size);
