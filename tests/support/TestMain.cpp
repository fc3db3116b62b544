/*
 * Entry point of the test binary: it makes a widget-capable application when KEST_TEST_WIDGETS is
 * defined, or a core one otherwise, and runs every registered test class while that application
 * lives.
 */
#include "support/TestRegistry.h"

#ifdef KEST_TEST_WIDGETS
#include "shell/ui/GuardedApplication.h"
using TestApplication = kest::shell::GuardedApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char *argv[])
{
    TestApplication app(argc, argv);
    return kest::test::runRegisteredTests(argc, argv);
}
