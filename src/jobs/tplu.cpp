/*
 * Resets a PLU record to its defaults; a null pointer is ignored.
 */
#include "jobs/tplu.h"

void clearPluRecord(TPLU &plu) {
    plu.clear();
}

void clearPluRecord(TPLU *plu) {
    if (plu)
        plu->clear();
}
