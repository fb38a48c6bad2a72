#ifndef TESTMAIN_H
#define TESTMAIN_H

#include "TApplication.h"

#include <QTest>

// Like QTEST_MAIN, but with the program's own application object, so that
// handlers report failures the way the program does.
#define BUTTERFLY_TEST_MAIN(TestObject)          \
    int main(int argc, char *argv[])             \
    {                                            \
        TApplication application;                \
        TestObject test;                         \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&test, argc, argv);  \
    }

#endif // TESTMAIN_H
