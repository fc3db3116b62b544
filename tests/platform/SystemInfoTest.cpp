/*
 * Checks the computer name that HostSystemInfo reports. A non-empty host name is used as it is.
 * When the host name is empty, a non-empty name is chosen once, kept for later calls and later
 * starts sharing the same log, and each start records it in the log.
 */
#include "platform/SystemInfo.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kest::db::DiagnosticLog;
using kest::platform::HostSystemInfo;

class SystemInfoTest : public QObject {
    Q_OBJECT
private slots:
    void theHostNameIsTheComputerName()
    {
        // The lambda supplies the host name, so nothing depends on the machine running the test.
        const HostSystemInfo info(DiagnosticLog(), [] { return QStringLiteral("SURGERY-2"); });
        QCOMPARE(info.computerName(), QStringLiteral("SURGERY-2"));
    }

    void withoutAHostNameTheSameStandInServesEveryStartAndIsLogged()
    {
        QTemporaryDir folder;
        const DiagnosticLog log(folder.filePath(QStringLiteral("diagnostic.log")));
        int asked = 0;
        // The counter shows the host name is looked up only once, even though computerName is
        // called twice.
        const HostSystemInfo firstStart(log, [&] {
            ++asked;
            return QString();
        });
        const QString name = firstStart.computerName();
        QVERIFY(!name.isEmpty());
        QCOMPARE(firstStart.computerName(), name);
        QCOMPARE(asked, 1);
        // This second start shares only the log with the first, yet it gets the same name.
        const HostSystemInfo nextStart(log, [] { return QString(); });
        QCOMPARE(nextStart.computerName(), name);

        QFile written(log.path());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        // Each start writes the line once, so two starts give two lines.
        QCOMPARE(text.count(QStringLiteral("this workstation is known as ") + name), 2);
    }
};
KEST_TEST(SystemInfoTest)

#include "SystemInfoTest.moc"
