#pragma once

#include "app/ui/globalapplication.h"

#include <QByteArray>
#include <QtTest>

// The main of a test program whose windows run under the manager's
// application object: the offscreen platform unless the environment names
// one, then the test class run by QTest.
#define GLOBALAPP_TEST_MAIN(TestClass)                                                                                 \
    int main(int argc, char *argv[]) {                                                                                 \
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())                                                                      \
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));                                                       \
        GlobalApplication app(argc, argv);                                                                             \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                                                \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
