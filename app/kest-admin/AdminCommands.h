#pragma once

#include <QStringList>
#include <QTextStream>

// The set-up and maintenance commands of kest-admin. Each takes its own
// arguments (without the command words), writes results to out and errors to
// err, and answers the process exit code.
namespace kest::admin {

struct Io {
    QTextStream &out;
    QTextStream &err;
    QTextStream &in;
};

int initCommand(const QStringList &args, Io io);
int linkCommand(const QStringList &args, Io io);
int settingCommand(const QStringList &args, Io io);
int userAddCommand(const QStringList &args, Io io);
int practicePasswordCommand(const QStringList &args, Io io);
int sqlCommand(const QStringList &args, Io io);
int demoCommand(const QStringList &args, Io io);
int feesImportCommand(const QStringList &args, Io io);
int claimsReceiveCommand(const QStringList &args, Io io);
int backupCommand(const QStringList &args, Io io);
int restoreCommand(const QStringList &args, Io io);
int migrateCommand(const QStringList &args, Io io);
int claimsBuildCommand(const QStringList &args, Io io);
int checkCommand(const QStringList &args, Io io);

} // namespace kest::admin
