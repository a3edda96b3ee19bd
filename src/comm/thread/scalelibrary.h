#pragma once

// The scale library's entry points as resolved by one communication object.
// Only the header's typedefs are used: the library itself is loaded at run
// time from the program directory, never linked.
#include "comm/scalelibraryname.h"
#include "yxscaleentries.h"
#include "yxslabelscale.h"

#include <QLibrary>
#include <QString>

#include <atomic>

// Every entry point the library exports: the manager's set (the entries its
// jobs call and those it resolves but never calls) and the label editor's
// two font entries.
#define YX_SCALE_ENTRIES(X) YXSCALE_ALL_ENTRIES(X)

// One entry point: called like the function it holds (test it for null
// first), assigned a function or null. A call that fails (a negative result)
// is noted as the library's first failure unless one is noted already, so
// that a job that fails can say why.
template <typename Fn> class ScaleEntry;
template <typename... Args> class ScaleEntry<int(YXSCALE_CALL *)(Args...)> {
public:
    using Fn = int(YXSCALE_CALL *)(Args...);
    explicit ScaleEntry(std::atomic<int> *firstFailure) : m_firstFailure(firstFailure) {}
    ScaleEntry &operator=(Fn fn) {
        m_fn = fn;
        return *this;
    }
    explicit operator bool() const { return m_fn != nullptr; }
    int operator()(Args... args) const {
        const int result = m_fn(args...);
        if (result < 0) {
            int none = 0;
            m_firstFailure->compare_exchange_strong(none, result);
        }
        return result;
    }

private:
    Fn m_fn = nullptr;
    std::atomic<int> *m_firstFailure;
};

struct ScaleLibrary {
    // The result of the first call that failed since the last clear (0 none).
    int firstFailure() const { return m_firstFailure.load(); }
    void clearFailure() { m_firstFailure.store(0); }

private:
    std::atomic<int> m_firstFailure{0};

public:
#define YX_SCALE_DECLARE_ENTRY(name) ScaleEntry<name##Fn> name{&m_firstFailure};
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
