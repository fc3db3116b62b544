#pragma once

#include "db/Database.h"

#include <QString>
#include <memory>

namespace kest::platform { class Prompter; }

namespace kest::practice {

class WorkstationSettings;

// How this workstation reaches its practice database, from its settings:
// `ServerDB` empty or "embedded" is the embedded database in the data folder;
// otherwise it names the server as HOST[:PORT], with `ServerDatabase`,
// `ServerUser`, `ServerSocket`, `ServerTLS` and `ServerTLSCA`. The account
// password lives in its own file readable only by this user.
db::ConnectionOptions connectionOptions(const WorkstationSettings &settings, const QString &dataFolder);
std::unique_ptr<db::Database> openPracticeDatabase(const WorkstationSettings &settings, const QString &dataFolder,
                                                   bool createDatabase = false);

struct ServerLink {
    QString host;
    unsigned int port = 3306;
    QString socket;
    QString database = QStringLiteral("kest");
    QString user;
    QString password;
    bool tls = false;
    QString tlsCa;
};
bool linkEmbedded(WorkstationSettings &settings);

// What the set-up tools report about the server a workstation is linked to.
struct ServerFacts {
    QString version;
    int lowerCaseTableNames = 0; // 0: table names keep their case (MariaDB's default on Linux)
    bool databaseExists = false;
};
// Connects without needing the practice database to exist; throws db::DbError.
ServerFacts describeServer(const WorkstationSettings &settings, const QString &dataFolder);
// False when a setting or the password file could not be written.
bool linkServer(WorkstationSettings &settings, const QString &dataFolder, const ServerLink &link);

// Whether the connection's database has this table, without regard to case.
// A failure shows "No Database found in current folder ..." and answers false.
bool tableExists(db::Database &db, platform::Prompter &prompter, const QString &table);

} // namespace kest::practice
