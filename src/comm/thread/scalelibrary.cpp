#include "comm/thread/scalelibrary.h"

#define YX_SCALE_COUNT_ONE(name) +1
static_assert(0 YXSCALE_MANAGER_ENTRIES(YX_SCALE_COUNT_ONE) == YXSCALE_MANAGER_ENTRY_COUNT,
              "the manager resolves the 51 entries of its library");
static_assert(0 YX_SCALE_ENTRIES(YX_SCALE_COUNT_ONE) == YXSCALE_ALL_ENTRY_COUNT, "every exported entry");
#undef YX_SCALE_COUNT_ONE

bool ScaleLibrary::load(const QString &absolutePath)
{
    unload();
    m_library.setFileName(absolutePath);
    // Once loaded the module stays for the life of the process: a running
    // thread of another object may still be inside it when this one goes.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load())
        return false;
    m_loaded = true;
#define YX_SCALE_RESOLVE_ENTRY(entry)                                                                        \
    if (!entry)                                                                                              \
        entry = reinterpret_cast<entry##Fn>(m_library.resolve(#entry));
    YX_SCALE_ENTRIES(YX_SCALE_RESOLVE_ENTRY)
#undef YX_SCALE_RESOLVE_ENTRY
    return true;
}

void ScaleLibrary::unload()
{
#define YX_SCALE_CLEAR_ENTRY(entry) entry = nullptr;
    YX_SCALE_ENTRIES(YX_SCALE_CLEAR_ENTRY)
#undef YX_SCALE_CLEAR_ENTRY
    if (m_loaded)
        m_library.unload(); // drops this reference only; other objects keep theirs
    m_loaded = false;
}

int ScaleLibrary::resolvedCount() const
{
    int n = 0;
#define YX_SCALE_COUNT_ENTRY(entry)                                                                          \
    if (entry)                                                                                               \
        ++n;
    YX_SCALE_ENTRIES(YX_SCALE_COUNT_ENTRY)
#undef YX_SCALE_COUNT_ENTRY
    return n;
}
