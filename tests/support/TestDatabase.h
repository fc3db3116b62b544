#pragma once

#include "db/Database.h"
#include "db/DiagnosticLog.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"
#include "support/FakePlatform.h"

#include <QTemporaryDir>
#include <memory>

namespace kest::test {

// A fresh practice database for one test class or case: tables and reference
// data installed, optionally the demo practice. It runs on the embedded server
// (KEST_TEST_DATABASE=embedded, the default) or on the test server that
// ./kest.sh test starts (KEST_TEST_DATABASE=server). Dropped when it goes.
class TestDatabase {
public:
    enum class Content { Empty, Practice, Demo };
    explicit TestDatabase(Content content = Content::Practice);
    ~TestDatabase();

    db::Database &db() { return *m_db; }
    const QString &name() const { return m_name; }
    // Another connection to the same database, as a second workstation has.
    std::unique_ptr<db::Database> connectAgain() const;
    static bool onServer();
    static db::ConnectionOptions baseOptions();

private:
    QString m_name;
    std::unique_ptr<db::Database> m_db;
};

// Services over a test database with fakes for the user and the outside
// world, and a workstation settings file and diagnostic log (the
// connection's too) in a temporary folder.
struct TestServices {
    explicit TestServices(db::Database &database);

    QTemporaryDir folder;
    practice::WorkstationSettings workstation;
    ScriptedPrompter prompter;
    FixedClock clock;
    FakeDesktop desktop;
    FakeHttp http;
    FakeSystemInfo system;
    db::DiagnosticLog log;
    practice::Session session;
    practice::Services services;

    QString logText() const;
};

} // namespace kest::test
