#include "app/largepages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void adviseLargePages(void *data, qint64 size) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    if (!data || size < (qint64(8) << 20))
        return;
    // From the first whole page on: the system takes whole pages only.
    const quintptr page = 4096;
    const quintptr from = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr to = quintptr(data) + quintptr(size);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), size_t(to - from), MADV_HUGEPAGE);
#else
    Q_UNUSED(data)
    Q_UNUSED(size)
#endif
}
