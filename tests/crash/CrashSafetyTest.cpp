#include "admin/AdminProcess.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace kest;
using kest::test::AdminRun;

// A workstation killed at many points of processing a course, building a
// dentist's claims and receiving a schedule: the database is always where an
// uninterrupted run passes between two pieces of work (never half of one),
// the practice check finds nothing, no half file stands under a final name,
// and the next run of the same work ends exactly where an uninterrupted one
// does. On the embedded database the killed process is the database server
// too, which must recover; on a server only the client dies.
class CrashSafetyTest : public QObject {
    Q_OBJECT

    struct DriverRun {
        bool killed = false;
        int exitCode = -1;
        QStringList lines;

        QStringList values(const QString &label) const
        {
            QStringList found;
            for (const QString &line : lines)
                if (line.startsWith(label + u' '))
                    found << line.mid(label.size() + 1);
            return found;
        }
    };

    // What an uninterrupted run of a piece of work passes through.
    struct Reference {
        QSet<QString> wholeStates;    // fingerprints where the work stood whole
        QString end;
        QMap<QString, QByteArray> folders;
        qint64 stops = 0;
        QList<qint64> commits;        // the stops just after each COMMIT
        QStringList startTables, endTables;
    };

    QTemporaryDir m_root;
    QString m_base;   // the practice before the work
    QString m_work;   // the copy a run works on
    std::unique_ptr<test::TestDatabase> m_server;
    QString m_snapshot;
    QStringList m_touched;
    QString m_patient;
    QString m_dentist;

    static QString sqlValue(const QString &folder, const QString &select)
    {
        const AdminRun run = test::runAdmin(folder, {QStringLiteral("sql"), select});
        if (run.exitCode != 0)
            qFatal("%s: %s", qPrintable(select), qPrintable(run.err));
        return run.out.section(u'\n', 1, 1);
    }

    DriverRun drive(const QStringList &args, qint64 crashAt = 0, bool boundaries = false)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KEST_DATA"), m_work);
        env.insert(QStringLiteral("KEST_CRASH_AT"), QString::number(crashAt));
        env.insert(QStringLiteral("KEST_CRASH_BOUNDARIES"), boundaries ? QStringLiteral("1") : QStringLiteral("0"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(KEST_CRASH_DRIVER), args);
        if (!process.waitForStarted() || !process.waitForFinished(120000))
            qFatal("the crash driver did not run");
        DriverRun run;
        run.killed = process.exitStatus() == QProcess::CrashExit;
        run.exitCode = process.exitCode();
        run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        if (!run.killed && run.exitCode == 3)
            qWarning("%s", process.readAllStandardError().constData());
        return run;
    }

    // Every file the work may touch, by its place in the data folder, with its content.
    QMap<QString, QByteArray> folders() const
    {
        QMap<QString, QByteArray> files;
        for (const char *part : {"transmission", "receive", "edi"}) {
            QDirIterator it(QDir(m_work).filePath(QLatin1String(part)), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (!file.open(QIODevice::ReadOnly))
                    qFatal("cannot read %s", qPrintable(file.fileName()));
                files.insert(QDir(m_work).relativeFilePath(file.fileName()), file.readAll());
            }
        }
        return files;
    }

    static void copyFolder(const QString &from, const QString &to)
    {
        QDir(to).removeRecursively();
        if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) != 0)
            qFatal("cannot copy %s", qPrintable(from));
    }

    // The server's copy of the practice is put back table by table: those the
    // work changes (rows or the next generated id), the tables triggers write
    // last, since putting back the others adds to them.
    void putBackServerTables()
    {
        db::Database &db = m_server->db();
        for (const QString &table : m_touched) {
            db.exec(QStringLiteral("TRUNCATE TABLE ") + db::quoteIdentifier(table));
            copyRows(table, db::quoteIdentifier(m_snapshot) + u'.' + db::quoteIdentifier(table), db::quoteIdentifier(table));
        }
    }

    // The rows of one practice table from one copy into another, all but its generated columns.
    void copyRows(const QString &table, const QString &from, const QString &to)
    {
        db::Database &db = m_server->db();
        QStringList columns;
        for (const db::Row row : db.query(u"SELECT `COLUMN_NAME` FROM information_schema.`COLUMNS` WHERE `TABLE_SCHEMA` = "
                                          u"DATABASE() AND `TABLE_NAME` = ? AND `IS_GENERATED` = 'NEVER'",
                                          {table}))
            columns << db::quoteIdentifier(row.text(0));
        db.exec(QStringLiteral("INSERT INTO %1 (%3) SELECT %3 FROM %2").arg(to, from, columns.join(u", ")));
    }

    void reset()
    {
        copyFolder(m_base, m_work);
        if (m_server)
            putBackServerTables();
    }

    QStringList tablesDifferingFromSnapshot()
    {
        db::Database &db = m_server->db();
        QStringList differing;
        for (const db::Row row : db.query(
                 u"SELECT t.`TABLE_NAME` FROM information_schema.`TABLES` t INNER JOIN information_schema.`TABLES` s "
                 u"ON s.`TABLE_SCHEMA` = ? AND s.`TABLE_NAME` = t.`TABLE_NAME` WHERE t.`TABLE_SCHEMA` = DATABASE() "
                 u"AND t.`TABLE_TYPE` = 'BASE TABLE' AND NOT (t.`AUTO_INCREMENT` <=> s.`AUTO_INCREMENT`)",
                 {m_snapshot}))
            differing << row.text(0);
        for (const db::Row row : db.query(u"SELECT `TABLE_NAME` FROM information_schema.`TABLES` WHERE `TABLE_SCHEMA` = "
                                          u"DATABASE() AND `TABLE_TYPE` = 'BASE TABLE'")) {
            const QString table = row.text(0);
            const QString sum = QStringLiteral("CHECKSUM TABLE %1.%2");
            const QString now = db.query(sum.arg(db::quoteIdentifier(db.databaseName()), db::quoteIdentifier(table))).first().text(1);
            const QString then = db.query(sum.arg(db::quoteIdentifier(m_snapshot), db::quoteIdentifier(table))).first().text(1);
            if (now != then && !differing.contains(table))
                differing << table;
        }
        // Putting the others back fires the triggers that write these: they go back last, always.
        for (const QString &writtenByTriggers : {QStringLiteral("tblSurnames"), QStringLiteral("tblAuditTrail")}) {
            differing.removeIf([&](const QString &table) { return table.compare(writtenByTriggers, Qt::CaseInsensitive) == 0; });
            differing << writtenByTriggers;
        }
        return differing;
    }

    void makeServerSnapshot()
    {
        db::Database &db = m_server->db();
        m_snapshot = m_server->name() + QStringLiteral("_before");
        db.exec(QStringLiteral("CREATE DATABASE ") + db::quoteIdentifier(m_snapshot));
        for (const db::Row row : db.query(u"SELECT `TABLE_NAME` FROM information_schema.`TABLES` WHERE `TABLE_SCHEMA` = "
                                          u"DATABASE() AND `TABLE_TYPE` = 'BASE TABLE'")) {
            const QString table = db::quoteIdentifier(row.text(0));
            const QString copy = db::quoteIdentifier(m_snapshot) + u'.' + table;
            db.exec(QStringLiteral("CREATE TABLE %1 LIKE %2").arg(copy, table));
            copyRows(row.text(0), table, copy);
        }
    }

    static void admin(const QString &folder, const QStringList &args, const QByteArray &input = {})
    {
        const AdminRun run = test::runAdmin(folder, args, input);
        if (run.exitCode != 0)
            qFatal("kest-admin %s: %s", qPrintable(args.join(u' ')), qPrintable(run.err + run.out));
    }

    // The demo practice with a dentist's claims selected for sending and one
    // schedule waiting to be received.
    void makeBasePractice()
    {
        if (test::TestDatabase::onServer()) {
            m_server = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Empty);
            admin(m_base, {QStringLiteral("link"), QStringLiteral("--server"), QStringLiteral("localhost"),
                           QStringLiteral("--socket"), qEnvironmentVariable("KEST_TEST_SERVER_SOCKET"),
                           QStringLiteral("--database"), m_server->name(), QStringLiteral("--user"),
                           qEnvironmentVariable("KEST_TEST_SERVER_USER", QStringLiteral("root"))},
                  qgetenv("KEST_TEST_SERVER_PASSWORD") + '\n');
        }
        admin(m_base, {QStringLiteral("init"), QStringLiteral("--demo")});
        for (const auto &[item, value] : {std::pair{"FilePathTxTransmission", "transmission"},
                                          std::pair{"FilePathRxTransmission", "receive"},
                                          std::pair{"Practice SiteNo", "12345"}})
            admin(m_base, {QStringLiteral("setting"), QLatin1String(item), QLatin1String(value)});
        const QString incoming = QDir(m_base).filePath(QStringLiteral("receive"));
        QDir(incoming).removeRecursively();
        QVERIFY(QDir().mkpath(incoming));
        QVERIFY(QDir().mkpath(QDir(m_base).filePath(QStringLiteral("transmission"))));
        QVERIFY(QFile::copy(QStringLiteral(KEST_DEMO_RECEIVE_FOLDER "/A0DPB901.rcv"), incoming + QStringLiteral("/A0DPB901.rcv")));

        m_patient = sqlValue(m_base, QStringLiteral(
            "SELECT f.PatientNu FROM `FP17B Header` f INNER JOIN `Treatment Header` t ON t.id = f.CurrentTmntHdrIndex "
            "WHERE f.PatientNu BETWEEN 150 AND 159 AND t.Processed = 0 AND f.FormUsed = 'FP17B' "
            "AND f.`Completion Date` IS NOT NULL ORDER BY f.PatientNu LIMIT 1"));
        m_dentist = sqlValue(m_base, QStringLiteral(
            "SELECT `Dentist Name` FROM `Claim Header` WHERE `Status` = 0 AND `void` = 0 GROUP BY `Dentist Name` "
            "ORDER BY COUNT(*) DESC LIMIT 1"));
        QVERIFY(!m_patient.isEmpty() && !m_dentist.isEmpty());
        admin(m_base, {QStringLiteral("sql"), QStringLiteral("UPDATE `Claim Header` SET `Status` = 1 WHERE `Status` = 0 "
                                                             "AND `void` = 0 AND `Dentist Name` = %1").arg(m_dentist)});
    }

    struct Inspection {
        QString fingerprint;
        QStringList tables; // "table rows checksum"
        QStringList faults;
    };

    Inspection inspect()
    {
        const DriverRun run = drive({QStringLiteral("inspect")});
        if (run.killed || run.exitCode != 0)
            qFatal("inspecting the practice failed");
        return {run.values(QStringLiteral("fingerprint")).value(0), run.values(QStringLiteral("table")),
                run.values(QStringLiteral("fault"))};
    }

    // For the message of a failure: the tables that differ from the state before and after the work.
    static QString differences(const Inspection &state, const Reference &ref)
    {
        const auto differing = [&state](const QStringList &other) {
            QStringList tables;
            for (const QString &line : state.tables)
                if (!other.contains(line))
                    tables << line.section(u' ', 0, 0);
            return tables.join(u", ");
        };
        return QStringLiteral(" (tables unlike before: %1; unlike after: %2)").arg(differing(ref.startTables), differing(ref.endTables));
    }

    Reference reference(const QStringList &work)
    {
        reset();
        Reference ref;
        ref.startTables = inspect().tables;
        const DriverRun run = drive(work, 0, true);
        if (run.killed || run.exitCode != 0)
            qFatal("%s did not run whole: %s", qPrintable(work.join(u' ')), qPrintable(run.lines.join(u'\n')));
        const QStringList boundaries = run.values(QStringLiteral("boundary"));
        ref.wholeStates = QSet<QString>(boundaries.begin(), boundaries.end());
        ref.stops = run.values(QStringLiteral("stops")).value(0).toLongLong();
        for (const QString &stop : run.values(QStringLiteral("commit")))
            ref.commits << stop.toLongLong();
        const Inspection end = inspect();
        ref.end = end.fingerprint;
        ref.endTables = end.tables;
        ref.wholeStates.insert(ref.end);
        ref.folders = folders();
        return ref;
    }

    // Evenly over the whole run, and every stop around each commit, where a
    // file step lies between two statements.
    static QList<qint64> crashPoints(const Reference &ref, int spread)
    {
        QList<qint64> points;
        for (int i = 1; i <= spread; ++i)
            points << std::max<qint64>(1, ref.stops * i / (spread + 1));
        for (qint64 commit : ref.commits)
            for (qint64 stop = commit - 2; stop <= commit + 1; ++stop)
                if (stop >= 1 && stop <= ref.stops)
                    points << stop;
        std::sort(points.begin(), points.end());
        points.erase(std::unique(points.begin(), points.end()), points.end());
        return points;
    }

    // One piece of work killed at each point; `folderRule` judges what the
    // folders hold right after the kill (the fingerprint says where the database stood).
    void killAtManyPoints(const QStringList &work, int spread, bool runAgain,
                          const std::function<void(const QMap<QString, QByteArray> &, const QString &, const Reference &)> &folderRule)
    {
        const Reference ref = reference(work);
        QVERIFY(ref.stops > 10);
        QVERIFY2(ref.wholeStates.size() >= 2, "the work changed nothing");
        const QList<qint64> points = crashPoints(ref, spread);
        qInfo("%s: %lld stops, %lld commits, %lld states where the work stood whole; killed at %lld of the stops",
              qPrintable(work.join(u' ')), ref.stops, qint64(ref.commits.size()), qint64(ref.wholeStates.size()),
              qint64(points.size()));
        for (const qint64 point : points) {
            reset();
            const DriverRun run = drive(work, point);
            QVERIFY2(run.killed, qPrintable(QStringLiteral("stop %1 of %2 was not reached").arg(point).arg(ref.stops)));
            const Inspection state = inspect();
            const QString where = QStringLiteral("%1 killed at stop %2 of %3").arg(work.join(u' ')).arg(point).arg(ref.stops);
            QVERIFY2(ref.wholeStates.contains(state.fingerprint),
                     qPrintable(where + QStringLiteral(": the database holds half a piece of work") + differences(state, ref)));
            QVERIFY2(state.faults.isEmpty(), qPrintable(where + QStringLiteral(": ") + state.faults.join(u"; ")));
            folderRule(folders(), state.fingerprint, ref);
            if (QTest::currentTestFailed())
                return;
            if (!runAgain)
                continue;
            const DriverRun again = drive(work);
            QVERIFY2(!again.killed, qPrintable(where));
            QCOMPARE(inspect().fingerprint, ref.end);
            QCOMPARE(folders().keys(), ref.folders.keys());
            QVERIFY2(folders() == ref.folders, qPrintable(where + QStringLiteral(": the files differ from a run never stopped")));
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_base = m_root.filePath(QStringLiteral("base"));
        m_work = m_root.filePath(QStringLiteral("work"));
        makeBasePractice();
        if (!m_server)
            return;
        makeServerSnapshot();
        // Every table the three pieces of work change, found by doing them once.
        copyFolder(m_base, m_work);
        for (const QStringList &work : {QStringList{QStringLiteral("process"), m_patient},
                                        QStringList{QStringLiteral("build"), m_dentist}, QStringList{QStringLiteral("receive")}})
            QVERIFY(!drive(work).killed);
        m_touched = tablesDifferingFromSnapshot();
        QVERIFY(!m_touched.isEmpty());
    }

    void cleanupTestCase()
    {
        if (m_server && !m_snapshot.isEmpty())
            m_server->db().exec(QStringLiteral("DROP DATABASE IF EXISTS ") + db::quoteIdentifier(m_snapshot));
    }

    void processingACourseIsWholeOrNotAtAll()
    {
        killAtManyPoints({QStringLiteral("process"), m_patient}, 12, false,
                         [](const QMap<QString, QByteArray> &, const QString &, const Reference &) {});
    }

    // The file is either absent or whole under its final name; a temporary
    // file may stay until the next build, which names it or removes it.
    void aBuildLeavesNoHalfFile()
    {
        killAtManyPoints({QStringLiteral("build"), m_dentist}, 12, true,
                         [](const QMap<QString, QByteArray> &files, const QString &state, const Reference &ref) {
                             for (auto file = files.begin(); file != files.end(); ++file) {
                                 if (!file.key().startsWith(QLatin1String("transmission/"))
                                     || file.key().endsWith(QLatin1String(".part")))
                                     continue;
                                 QVERIFY2(state == ref.end, qPrintable(file.key() + QStringLiteral(" stands for a build that did not")));
                                 QVERIFY2(ref.folders.value(file.key()) == file.value(), qPrintable(file.key() + QStringLiteral(" is not whole")));
                             }
                         });
    }

    // The schedule is never lost: whole in the incoming, working or archive
    // folder, and stored once, whatever the moment.
    void aReceiveLosesNoFileAndStoresItOnce()
    {
        killAtManyPoints({QStringLiteral("receive")}, 8, true,
                         [](const QMap<QString, QByteArray> &files, const QString &, const Reference &ref) {
                             const QByteArray whole = ref.folders.first();
                             int copies = 0;
                             for (auto file = files.begin(); file != files.end(); ++file) {
                                 if (!file.key().endsWith(QLatin1String("rcv")))
                                     continue;
                                 QCOMPARE(file.value(), whole);
                                 ++copies;
                             }
                             QVERIFY(copies >= 1);
                         });
    }
};

KEST_TEST(CrashSafetyTest)
#include "CrashSafetyTest.moc"
