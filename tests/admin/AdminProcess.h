#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kest::test {

// kest-admin as a practice runs it: a process of its own on a data folder,
// judged by its exit code (-1 when it crashed) and what it prints.
struct AdminRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline AdminRun runAdmin(const QString &dataFolder, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KEST_DATA"), dataFolder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KEST_ADMIN_PROGRAM), args);
    if (!process.waitForStarted())
        qFatal("kest-admin did not start");
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        qFatal("kest-admin did not finish");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace kest::test
