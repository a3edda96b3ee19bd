#pragma once

// The scale library's entry points as resolved by one communication object.
// Only the header's typedefs are used: the library itself is loaded at run
// time from the program directory, never linked.
#include "yxscaleentries.h"
#include "yxslabelscale.h"

#include <QLibrary>
#include <QString>

// Every entry point the library exports: the manager's set (the entries its
// jobs call and those it resolves but never calls) and the label editor's
// two font entries.
#define YX_SCALE_ENTRIES(X) YXSCALE_ALL_ENTRIES(X)

// File name of the library in the program directory.
QString scaleLibraryFileName();

struct ScaleLibrary {
#define YX_SCALE_DECLARE_ENTRY(name) name##Fn name = nullptr;
    YX_SCALE_ENTRIES(YX_SCALE_DECLARE_ENTRY)
#undef YX_SCALE_DECLARE_ENTRY

    // Loads the library by absolute path and resolves every entry; false
    // (all entries null) when it cannot be loaded.
    bool load(const QString &absolutePath);
    // Drops the entries and this object's reference on the module (the
    // module stays loaded while other objects use it).
    void unload();
    bool isLoaded() const { return m_loaded; }
    int resolvedCount() const;

private:
    QLibrary m_library;
    bool m_loaded = false;
};
