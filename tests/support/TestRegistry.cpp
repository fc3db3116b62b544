/*
 * Keeps a process-wide list of test classes, filled by KEST_TEST during static initialization, and
 * runs them in registration order, optionally only the one named by KEST_TEST_CLASS.
 */
#include "support/TestRegistry.h"

#include "db/Database.h"

#include <QTest>
#include <exception>
#include <memory>
#include <vector>

namespace kest::test {

namespace {

struct Entry {
    const char *name;
    std::function<QObject *()> make;
};

std::vector<Entry> &registry()
{
    // A function-local static, so registrations made from other files' static initializers find it
    // built whatever order those files initialize in.
    static std::vector<Entry> entries;
    return entries;
}

} // namespace

int registerTestClass(const char *name, std::function<QObject *()> make)
{
    registry().push_back({name, std::move(make)});
    // The count is returned only so that a registration can initialize a static int at namespace
    // scope.
    return int(registry().size());
}

// KEST_TEST_CLASS=Name runs one class; other arguments go to QtTest.
int runRegisteredTests(int argc, char **argv)
{
    const QByteArray only = qgetenv("KEST_TEST_CLASS");
    int failures = 0;
    for (const Entry &entry : registry()) {
        if (!only.isEmpty() && only != entry.name)
            continue;
        // Each class is created just before its run and destroyed right after it, so no state
        // carries from one class to the next.
        std::unique_ptr<QObject> object(entry.make());
        try {
            failures += QTest::qExec(object.get(), argc, argv);
        } catch (const std::exception &error) {
            // QtTest has reported the failure; the other classes still run.
            qWarning("%s stopped: %s", entry.name, error.what());
            ++failures;
        }
    }
    // All classes share one embedded server, so it is shut down once, after the last class.
    db::shutdownEmbeddedServer();
    // Any number of failures, including exceptions, gives exit status 1.
    return failures == 0 ? 0 : 1;
}

} // namespace kest::test
