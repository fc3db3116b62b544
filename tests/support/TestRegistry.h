#pragma once

#include <QObject>
#include <functional>

namespace kest::test {

// Test classes register themselves; one main runs them all.
int registerTestClass(const char *name, std::function<QObject *()> make);
int runRegisteredTests(int argc, char **argv);

} // namespace kest::test

#define KEST_TEST(Class) \
    static const int kestTestRegistration_##Class = ::kest::test::registerTestClass(#Class, [] { return new Class; });
