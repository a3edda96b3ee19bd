#pragma once

// Shared by every fuzz target: the program frame a reader expects (an
// application object, a program directory of its own, a fixed local code
// page) and a way to hand bytes to readers that take a path.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The input as bytes (a deep copy: readers may keep it).
inline QByteArray fuzzBytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// Writes the bytes to a file of the fuzz program directory and returns its
// path (the same path for the same name: each input replaces the last).
QString fuzzFile(const QString &name, const QByteArray &bytes);

// The program directory of this run (a temporary folder).
QString fuzzDir();

// A broken invariant: reported and aborted, so that libFuzzer keeps the input
// and a replay in CTest fails.
[[noreturn]] void fuzzFail(const char *what);
#define FUZZ_CHECK(cond)                                                                                     \
    do {                                                                                                     \
        if (!(cond))                                                                                         \
            fuzzFail(#cond);                                                                                 \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
