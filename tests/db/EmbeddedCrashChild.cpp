// A workstation program that dies without warning: "create DIR" sets up a
// database and ends cleanly, "write DIR" creates a table, stores a row and kills
// itself, "read DIR" opens the same folder and prints the row.
#include "db/Database.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    kest::db::ConnectionOptions options;
    options.dataDir = QString::fromLocal8Bit(argv[2]);
    options.createDatabase = true;
    auto db = kest::db::Database::open(options);
    const QByteArray mode = argv[1];
    if (mode == "write") {
        db->exec(QStringLiteral("CREATE TABLE `Crash Table` (id INT PRIMARY KEY, Surname VARCHAR(50)) ENGINE=InnoDB"));
        db->exec(QStringLiteral("INSERT INTO `Crash Table` VALUES (1, ?)"), {QStringLiteral("O'Neil")});
        std::raise(SIGKILL);
    }
    if (mode == "read")
        std::printf("%s\n", qPrintable(db->scalar(QStringLiteral("SELECT Surname FROM `Crash Table`")).value_or("none")));
    db.reset();
    kest::db::shutdownEmbeddedServer();
    return 0;
}
