/*
 * Runs the kest-admin program as a child process through runAdmin, passing it a data folder,
 * arguments and standard input. Each test checks the exit code, standard output and standard
 * error. One temporary data folder is initialised once in initTestCase and shared by all tests in
 * turn, so settings and rows written by one test remain for the next. m_files holds input files
 * and output folders. The argument table shows exit code 0 for success, 1 for a command that ran
 * and failed, and 2 for a missing or unknown command or option. The migrate test needs an outside
 * database server and skips without one.
 */
#include "AdminProcess.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

// kest-admin as a practice runs it: a process of its own on a data folder of
// its own, judged by its exit code and what it prints.
class AdminCommandsTest : public QObject {
    Q_OBJECT

    using Run = kest::test::AdminRun;

    // The practice data folder every run uses unless a test passes its own.
    QTemporaryDir m_data;
    // Input files the tests write and the folders commands write into.
    QTemporaryDir m_files;

    // Aborts the run if the file cannot be opened or is written short, so callers always get a
    // complete file.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // An empty dataFolder selects the shared m_data folder. The input bytes go to the process's
    // standard input, which is how passwords and confirmations reach it.
    Run admin(const QStringList &args, const QByteArray &input = {}, const QString &dataFolder = {})
    {
        return kest::test::runAdmin(dataFolder.isEmpty() ? m_data.path() : dataFolder, args, input);
    }

private slots:
    // Initialises the shared folder once; every later test depends on this succeeding.
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        const Run init = admin({QStringLiteral("init")});
        QVERIFY2(init.exitCode == 0, qPrintable(init.err));
        QVERIFY(init.out.contains(QLatin1String("workstation settings written")));
    }

    // A second init leaves the config row count unchanged, so init can be run again on an existing
    // practice.
    void initAgainChangesNothing()
    {
        const QStringList count{QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) FROM `tblGlobalSysConfig`")};
        const Run before = admin(count);
        QCOMPARE(before.exitCode, 0);
        const Run again = admin({QStringLiteral("init")});
        QVERIFY2(again.exitCode == 0, qPrintable(again.err));
        QCOMPARE(admin(count).out, before.out);
    }

    void sqlPrintsRowsAndRefusesBadStatements()
    {
        // Given no statement argument, sql reads the statement from standard input.
        const Run ok = admin({QStringLiteral("sql")}, "SELECT 1 AS one, NULL AS none, 'O''Neil' AS name\n");
        QCOMPARE(ok.exitCode, 0);
        // Output is tab-separated with a header line; NULL is printed as the word NULL, and the
        // doubled quote reads back as one.
        QCOMPARE(ok.out, QStringLiteral("one\tnone\tname\n1\tNULL\tO'Neil\n"));
        const Run bad = admin({QStringLiteral("sql"), QStringLiteral("SELEC nothing")});
        // A statement the database rejects gives exit 1 and an error prefixed with the command
        // name.
        QCOMPARE(bad.exitCode, 1);
        QVERIFY2(bad.err.startsWith(QLatin1String("kest-admin sql: ")), qPrintable(bad.err));
    }

    void badArgumentsFailWithAMessage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // An empty expected message is contained in any text, so this row checks only the exit
        // code 2.
        QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << "";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << QByteArray() << 2
                                         << "unknown command \"frobnicate\"";
        QTest::newRow("unknown option") << QStringList{"init", "--bogus"} << QByteArray() << 2 << "kest-admin init: ";
        QTest::newRow("link needs a target") << QStringList{"link"} << QByteArray() << 1
                                             << "give either --embedded or --server HOST[:PORT]";
        QTest::newRow("server needs a user") << QStringList{"link", "--server", "db.practice"} << QByteArray() << 1
                                             << "--user is required with --server";
        // The part after the colon is taken as the port, and abc is refused as one.
        QTest::newRow("port is a number") << QStringList{"link", "--server", "db:abc", "--user", "kest"}
                                          << QByteArray("secret\n") << 1 << "\"abc\" is not a port number";
        QTest::newRow("user needs a level") << QStringList{"user", "add", "Sam"} << QByteArray("pw\n") << 1
                                            << "--level N is required";
        // A level that is not a number gets the same message as a missing level.
        QTest::newRow("level is a number") << QStringList{"user", "add", "Sam", "--level", "high"}
                                           << QByteArray("pw\n") << 1 << "--level N is required";
        QTest::newRow("user needs a password") << QStringList{"user", "add", "Sam", "--level", "3"} << QByteArray()
                                               << 1 << "no password on standard input";
        // The employee id must belong to an existing member of staff.
        QTest::newRow("unknown employee") << QStringList{"user", "add", "Sam", "--level", "3", "--employee", "99999"}
                                          << QByteArray("pw\n") << 1 << "no member of staff has payroll id 99999";
        QTest::newRow("patients is a number") << QStringList{"demo", "--patients", "lots"} << QByteArray() << 1
                                              << "--patients N is required";
        QTest::newRow("fees need a year") << QStringList{"fees", "import", "fees.txt"} << QByteArray() << 1
                                          << "--year YYYY is required";
        QTest::newRow("fees need one file") << QStringList{"fees", "import", "--year", "2024"} << QByteArray() << 1
                                            << "kest-admin fees import: give one fee file";
        // A file that cannot be read is named in the message.
        QTest::newRow("fee file missing") << QStringList{"fees", "import", "/nonexistent/fees.txt", "--year", "2024"}
                                          << QByteArray() << 1 << "/nonexistent/fees.txt: cannot read the file";
        QTest::newRow("build needs a dentist") << QStringList{"claims", "build"} << QByteArray() << 1
                                               << "kest-admin claims build: --dentist PAYROLL_ID is required";
    }
    void badArgumentsFailWithAMessage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Run run = admin(args, input);
        QCOMPARE(run.exitCode, exitCode);
        // Only a substring is checked, so some rows match just the command-name prefix.
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void userAddStoresAHashedLogin()
    {
        const QStringList add{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("Locum"),
                              QStringLiteral("--level"), QStringLiteral("5")};
        const Run added = admin(add, "a locum's password\n");
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        // The stored password begins with the argon2id marker, so it is kept as an Argon2id hash
        // and not as typed.
        const Run stored = admin({QStringLiteral("sql"),
                                  QStringLiteral("SELECT `Password` LIKE '$argon2id$%' FROM `Person` WHERE `Name` = 'Locum'")});
        // Section 1 is the second output line, the first data row after the column header.
        QCOMPARE(stored.out.section(QLatin1Char('\n'), 1, 1), QStringLiteral("1"));
        // Adding the same account name again is refused with exit 1.
        const Run twice = admin(add, "another\n");
        QCOMPARE(twice.exitCode, 1);
        QVERIFY(twice.err.contains(QLatin1String("there is already an account named Locum")));
    }

    // The program a menu button starts is set as its message says.
    void settingSetsAndShowsAWorkstationItem()
    {
        const Run set = admin({QStringLiteral("setting"), QStringLiteral("AppointmentBook"), QStringLiteral("/opt/book")});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        // Lookup ignores case: appointmentbook finds the value just set under AppointmentBook.
        const Run shown = admin({QStringLiteral("setting"), QStringLiteral("appointmentbook")});
        QCOMPARE(shown.out, QStringLiteral("/opt/book\n"));
        // An unknown item name gives exit 1 rather than an empty value.
        const Run missing = admin({QStringLiteral("setting"), QStringLiteral("NoSuchItem")});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.contains(QLatin1String("this workstation has no setting \"NoSuchItem\"")),
                 qPrintable(missing.err));
    }

    void linkToTheEmbeddedDatabaseKeepsThePractice()
    {
        // Linking the shared folder to the embedded database keeps the rows init wrote there.
        const Run linked = admin({QStringLiteral("link"), QStringLiteral("--embedded")});
        QVERIFY2(linked.exitCode == 0, qPrintable(linked.err));
        QVERIFY2(linked.out.startsWith(QLatin1String("linked to the embedded practice database in ")), qPrintable(linked.out));
        const Run rows = admin({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) > 0 FROM `tblGlobalSysConfig`")});
        QCOMPARE(rows.out.section(QLatin1Char('\n'), 1, 1), QStringLiteral("1"));
    }

    void feesImportInstallsAGoodFileAndNothingOfABadOne()
    {
        // A header line naming the fee columns and one data row.
        const QString good = writeFile(QStringLiteral("fees-2031.csv"), "Type,Code,Dentist Fee,Patient Charges\n"
                                                                         "0,0101,1,27.90\n");
        const Run installed = admin({QStringLiteral("fees"), QStringLiteral("import"), good, QStringLiteral("--year"),
                                     QStringLiteral("2031")});
        QVERIFY2(installed.exitCode == 0, qPrintable(installed.err));
        // The installed table is named FeeScales followed by the --year value.
        QVERIFY2(installed.out.startsWith(QLatin1String("1 fee rows installed as FeeScales2031")), qPrintable(installed.out));

        const QString bad = writeFile(QStringLiteral("fees-2032.csv"), "Type,Code,Dentist Fee\n0,0101,12.3.4\n");
        const Run refused = admin({QStringLiteral("fees"), QStringLiteral("import"), bad, QStringLiteral("--year"),
                                   QStringLiteral("2032")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("fees-2032.csv:2: \"Dentist Fee\": \"12.3.4\" is not an amount")),
                 qPrintable(refused.err));
        // No FeeScales2032 table exists afterwards, so a refused file installs nothing.
        const Run tables = admin({QStringLiteral("sql"),
                                  QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                                 "DATABASE() AND TABLE_NAME = 'FeeScales2032'")});
        QCOMPARE(tables.out.section(QLatin1Char('\n'), 1, 1), QStringLiteral("0"));
    }

    void claimsReceiveStoresTheFilesLeftForIt()
    {
        // The receive folder is stored as the FilePathRxTransmission setting before files are left
        // in it.
        const QString incoming = m_files.filePath(QStringLiteral("received"));
        QVERIFY(QDir().mkpath(incoming));
        QVERIFY(admin({QStringLiteral("setting"), QStringLiteral("FilePathRxTransmission"), incoming}).exitCode == 0);
        QFile file(incoming + QStringLiteral("/A0DPB900.rcv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A file the receiver can read, next to one it cannot.
        file.write("UNB+UNOA:1+NHSBSA+12345+261201:0930+000900'BUL+Schedule delayed'UNZ+1+000900'");
        file.close();
        QFile broken(incoming + QStringLiteral("/broken.rcv"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not an interchange");
        broken.close();

        const Run run = admin({QStringLiteral("claims"), QStringLiteral("receive")});
        // The good file is reported on standard output and the bad one on standard error; one
        // failure is enough for exit 1.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QStringLiteral("1 file(s) were successfully received\n"));
        QVERIFY2(run.err.startsWith(QLatin1String("broken.rcv could not be read")), qPrintable(run.err));
        const Run stored = admin({QStringLiteral("sql"), QStringLiteral("SELECT `Message` FROM `Report`")});
        // The readable file's message is stored as one Report row.
        QCOMPARE(stored.out, QStringLiteral("Message\nSchedule delayed\n"));
        // A received file is removed from the folder once it has been stored.
        QVERIFY(!QFile::exists(incoming + QStringLiteral("/A0DPB900.rcv")));
    }

    // A restore replaces the database only when asked, and only with a whole backup.
    void restoreBringsBackTheBackedUpPractice()
    {
        const QString backup = m_files.filePath(QStringLiteral("practice.sql"));
        const Run made = admin({QStringLiteral("backup"), backup});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        QVERIFY2(made.out.contains(QLatin1String(" tables to ")), qPrintable(made.out));
        // The backup is readable and writable by its owner only: no group or other permission bits
        // (0077) are set.
        QCOMPARE(QFile::permissions(backup) & 0x0077, QFileDevice::Permissions());
        const QStringList count{QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) FROM `tblGlobalSysConfig`")};
        const QString before = admin(count).out;
        // Emptying the config table gives the restore something to bring back.
        QCOMPARE(admin({QStringLiteral("sql"), QStringLiteral("DELETE FROM `tblGlobalSysConfig`")}).exitCode, 0);

        // Answering no at the prompt gives exit 1 and leaves the emptied table as it was.
        const Run declined = admin({QStringLiteral("restore"), backup}, "no\n");
        QCOMPARE(declined.exitCode, 1);
        QVERIFY2(declined.err.contains(QLatin1String("nothing was changed")), qPrintable(declined.err));
        QVERIFY(admin(count).out != before);

        QFile whole(backup);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray content = whole.readAll();
        // The first half of the backup, saved as cut.sql, is refused as not whole even though
        // --yes skips the question.
        const QString cut = writeFile(QStringLiteral("cut.sql"), content.left(content.size() / 2));
        const Run refused = admin({QStringLiteral("restore"), cut, QStringLiteral("--yes")});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(QLatin1String("not whole")), qPrintable(refused.err));

        // Answering yes restores the full backup, and the row count matches the one taken before
        // the delete.
        const Run restored = admin({QStringLiteral("restore"), backup}, "yes\n");
        QVERIFY2(restored.exitCode == 0, qPrintable(restored.err));
        QCOMPARE(admin(count).out, before);
    }

    // The embedded practice moves to a server: the server then holds it under
    // the names the program uses, and this workstation is linked to it.
    void migrateMovesThePracticeOntoAServer()
    {
        // The server's socket, user and password come from the environment; without a socket the
        // test is skipped.
        const QString socket = qEnvironmentVariable("KEST_TEST_SERVER_SOCKET");
        if (socket.isEmpty())
            QSKIP("needs the test server that ./kest.sh test starts");
        // A demo practice in a folder of its own, so the shared practice is not moved.
        QTemporaryDir folder;
        QVERIFY(admin({QStringLiteral("init"), QStringLiteral("--demo")}, {}, folder.path()).exitCode == 0);
        // The embedded database's trigger count, compared with the server's after the move.
        const QString triggers = admin({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) FROM information_schema.TRIGGERS "
                                                                              "WHERE TRIGGER_SCHEMA = DATABASE()")},
                                       {}, folder.path())
                                     .out.section(QLatin1Char('\n'), 1, 1);
        QVERIFY(triggers.toInt() > 0);
        // The process id makes the database name unique to this run.
        const QString database = QStringLiteral("kt_migrate_%1").arg(QCoreApplication::applicationPid());
        // The password goes to migrate's standard input, ended by a newline.
        const QByteArray password = qgetenv("KEST_TEST_SERVER_PASSWORD") + '\n';
        const Run moved = admin({QStringLiteral("migrate"), QStringLiteral("--to-server"), QStringLiteral("localhost"),
                                 QStringLiteral("--socket"), socket, QStringLiteral("--database"), database,
                                 QStringLiteral("--user"), qEnvironmentVariable("KEST_TEST_SERVER_USER", QStringLiteral("root"))},
                                password, folder.path());
        QVERIFY2(moved.exitCode == 0, qPrintable(moved.err));
        // Migrate prints the link command for the new server database.
        QVERIFY2(moved.out.contains(QLatin1String("kest-admin link --server localhost --database ") + database), qPrintable(moved.out));

        // Run on the same folder, now linked to the server. The version must not be embedded,
        // Employee Data must have rows, and the trigger count must match the one taken before.
        const Run rows = admin({QStringLiteral("sql"), QStringLiteral("SELECT @@version NOT LIKE '%embedded%', COUNT(*) > 0, "
                                                                     "(SELECT COUNT(*) FROM information_schema.TRIGGERS "
                                                                     "WHERE TRIGGER_SCHEMA = DATABASE()) FROM `Employee Data`")},
                               {}, folder.path());
        QVERIFY2(rows.exitCode == 0, qPrintable(rows.err));
        QCOMPARE(rows.out.section(QLatin1Char('\n'), 1, 1), QStringLiteral("1\t1\t") + triggers);
        // Drops the database created for this run; the exit code is not checked.
        admin({QStringLiteral("sql"), QStringLiteral("DROP DATABASE ") + database}, {}, folder.path());
    }

    // A scheduled job: the build says what the window says and fails with a non-zero exit.
    void claimsBuildWritesTheDentistsFile()
    {
        // Dentist 2 and a claim with status 1 for that dentist, giving one claim to build.
        const Run added = admin({QStringLiteral("sql"),
                                 QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `New Pin`) VALUES "
                                                "(2, 'Dentist', '42'); INSERT INTO `Claim Header` (`Claim id`, "
                                                "`Status`, `Dentist Name`, `version no`, FormUsed, PSurname) VALUES "
                                                "(7, 1, 2, '1', 'FP17B', 'Smith')")});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const QString folder = m_files.filePath(QStringLiteral("transmission"));
        QCOMPARE(admin({QStringLiteral("setting"), QStringLiteral("FilePathTxTransmission"), folder}).exitCode, 0);
        QCOMPARE(admin({QStringLiteral("setting"), QStringLiteral("Practice SiteNo"), QStringLiteral("12345")}).exitCode, 0);
        const QStringList build{QStringLiteral("claims"), QStringLiteral("build"), QStringLiteral("--dentist"),
                                QStringLiteral("2")};

        // The transmission folder is set but not yet created, so encoding fails with exit 1 and
        // the message on standard output.
        const Run noFolder = admin(build);
        QCOMPARE(noFolder.exitCode, 1);
        QVERIFY2(noFolder.out.contains(QLatin1String("Encoding errors encountered. No claims encoded.")),
                 qPrintable(noFolder.out));

        // Once the folder exists, the build writes one claim to a file in it and names that file.
        QVERIFY(QDir().mkpath(folder));
        const Run built = admin(build);
        QVERIFY2(built.exitCode == 0, qPrintable(built.err + built.out));
        QVERIFY2(built.out.endsWith(QStringLiteral("Encoding Complete\n1 claims written to %1/A0DPB001.snd\n").arg(folder)),
                 qPrintable(built.out));
        QVERIFY(QFile::exists(folder + QStringLiteral("/A0DPB001.snd")));

        // The claim just built is not picked up again, so the run finds nothing and exits 1.
        const Run again = admin(build);
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.out, QStringLiteral("No patient record found to build\n"));
    }

    // The assessment build: the document in its own folder, well-formed, its
    // appointment marked sent; a second run finds nothing left to build.
    void claimsBuildWritesTheAssessmentDocument()
    {
        // Dentist 4, a BCDS1 claim with status 11, the patient's header, a perio record and an
        // attended appointment with status 2, all joined by claim 9 and patient 900. The surname
        // holds an ampersand, which the XML must escape to stay well-formed.
        const Run added = admin(
            {QStringLiteral("sql"),
             QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `New Pin`, `Contract`) VALUES "
                            "(4, 'Dentist', '77', 'K-4'); INSERT INTO `Claim Header` (`Claim id`, `Status`, "
                            "`Dentist Name`, `version no`, FormUsed, PatientNu, PSurname) VALUES "
                            "(9, 11, 4, '1', 'BCDS1', 900, 'Smith & Jones'); INSERT INTO `FP17B Header` "
                            "(PatientNu, PSurname) VALUES (900, 'Smith & Jones'); INSERT INTO tblPerio (clrn, ohatyp, "
                            "Sector2, SColor2) VALUES (9, 1, '3', 255); INSERT INTO tblappt_oha (patid, dentistid, "
                            "clrn, status, apptdate, ptatt) VALUES (900, 4, 9, 2, '2024-01-02', 'True')")});
        QVERIFY2(added.exitCode == 0, qPrintable(added.err));
        const QString folder = m_files.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkpath(folder));
        // Assessment documents go to the WebFilePathTxTransmission folder, not the one used for
        // claims files.
        QCOMPARE(admin({QStringLiteral("setting"), QStringLiteral("WebFilePathTxTransmission"), folder}).exitCode, 0);
        QCOMPARE(admin({QStringLiteral("setting"), QStringLiteral("Practice SiteNo"), QStringLiteral("12345")}).exitCode, 0);
        const QStringList build{QStringLiteral("claims"), QStringLiteral("build"), QStringLiteral("--dentist"),
                                QStringLiteral("4"), QStringLiteral("--assessments")};

        const Run built = admin(build);
        QVERIFY2(built.exitCode == 0, qPrintable(built.err + built.out));
        // The file name has three digits after its prefix and ends in .xml; the full path is
        // captured so the document can be opened.
        const QRegularExpression written(
            QStringLiteral("^Encoding Complete\\n1 assessment claims written to (.+/A0DPB\\d{3}\\.xml)\\n$"));
        const QRegularExpressionMatch match = written.match(built.out);
        QVERIFY2(match.hasMatch(), qPrintable(built.out));
        // The document sits directly in the configured folder.
        QCOMPARE(QFileInfo(match.captured(1)).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QFile document(match.captured(1));
        QVERIFY(document.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&document);
        QStringList surnames;
        // Reads every ptsur element; a parse error would end the loop and set hasError.
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("ptsur"))
                surnames << reader.readElementText();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The ampersand reads back unchanged, so it was escaped when written.
        QCOMPARE(surnames, QStringList{"Smith & Jones"});
        const Run marked = admin({QStringLiteral("sql"),
                                  QStringLiteral("SELECT a.status, c.Status FROM tblappt_oha a INNER JOIN `Claim Header` c "
                                                 "ON c.`Claim id` = a.clrn WHERE a.clrn = 9")});
        // After the build, the appointment's status is 3 and the claim's is 12, up from 2 and 11.
        QCOMPARE(marked.out.section(QLatin1Char('\n'), 1, 1), QStringLiteral("3\t12"));

        // With both records marked, the second run has nothing to build.
        const Run again = admin(build);
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.out, QStringLiteral("No patient record found to build\n"));
    }

    void helpOnEveryCommand_data()
    {
        QTest::addColumn<QStringList>("command");
        // Every top-level command first, then the subcommands under user, fees and claims.
        for (const char *c : {"init", "link", "setting", "sql", "demo", "practice-password", "backup", "restore", "migrate", "check"})
            QTest::newRow(c) << QStringList{QString::fromLatin1(c)};
        QTest::newRow("user add") << QStringList{"user", "add"};
        QTest::newRow("fees import") << QStringList{"fees", "import"};
        QTest::newRow("claims receive") << QStringList{"claims", "receive"};
        QTest::newRow("claims build") << QStringList{"claims", "build"};
    }
    void helpOnEveryCommand()
    {
        QFETCH(QStringList, command);
        // --help exits 0 even where the command would otherwise need more arguments, and the usage
        // line starts with the full command path.
        const Run run = admin(command + QStringList{QStringLiteral("--help")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: kest-admin ") + command.join(QLatin1Char(' '))),
                 qPrintable(run.out));
    }
};

KEST_TEST(AdminCommandsTest)
#include "AdminCommandsTest.moc"
