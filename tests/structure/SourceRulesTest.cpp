/*
 * Tests ruleBreaches in two ways. The first is a table of one-line and two-line files, each
 * expecting either no breach or exactly one breach that contains a given phrase. The second scans
 * every .h and .cpp file under the real src folder and fails after listing each breach it finds.
 * Widget headers are recognised by looking the name up in the QtWidgets folder of the installed Qt
 * headers.
 */
#include "structure/SourceRules.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTest>

using namespace kest::test;

namespace {

// A bare name such as QWidget counts as a widget header when a file of that name exists in the
// installed QtWidgets header folder; names containing a slash are left to the QtWidgets prefix
// check in ruleBreaches. The folder path is computed once per run.
bool isQtWidgetsHeader(const QString &header)
{
    static const QString folder = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets/");
    return !header.contains(QLatin1Char('/')) && QFileInfo::exists(folder + header);
}

} // namespace

class SourceRulesTest : public QObject {
    Q_OBJECT
private slots:
    void findsEachKindOfBreach_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("breach"); // a part of the one breach expected, empty for none

        // Paths are relative to src, just as theTreeKeepsTheRules passes them.
        QTest::newRow("down is fine") << "claims/Charges.cpp" << "#include \"chart/TreatmentItems.h\"\n" << "";
        QTest::newRow("own folder") << "chart/ChartRows.cpp" << "#include \"chart/ChartRows.h\"\n" << "";
        QTest::newRow("up is not") << "chart/ChartCourse.cpp" << "#include \"claims/ClaimForm.h\"\n" << "sits above";
        // people (level 4) sits above practice (level 3), so this include points down.
        QTest::newRow("base below people") << "people/People.cpp" << "#include \"practice/Services.h\"\n" << "";
        QTest::newRow("top of the shell") << "people/People.cpp" << "#include \"shell/Login.h\"\n" << "sits above";
        // db (level 1) sits below platform (level 2), so this include points up.
        QTest::newRow("db on platform") << "db/Schema.cpp" << "#include \"platform/Prompter.h\"\n" << "sits above";
        // Siblings on the claims level are still ordered: accounts (7) may not include notes (12),
        // while notes may include medical (11).
        QTest::newRow("later sibling") << "accounts/Ledger.cpp" << "#include \"notes/Notes.h\"\n" << "sits above";
        QTest::newRow("earlier sibling") << "notes/Notes.cpp" << "#include \"medical/Password.h\"\n" << "";
        // The included header's folder is checked too, not only the including file's.
        QTest::newRow("unknown folder") << "chart/A.cpp" << "#include \"misc/B.h\"\n" << "no known subsystem";
        // The domain file is in the same subsystem as the window header, yet the include is still
        // a breach because of ui.
        QTest::newRow("domain to window") << "chart/A.cpp" << "#include \"chart/ui/MouthWindow.h\"\n" << "window header";
        QTest::newRow("window to window") << "claims/ui/A.cpp" << "#include \"chart/ui/MouthWindow.h\"\n" << "";
        QTest::newRow("widget class") << "chart/A.cpp" << "#include <QWidget>\n" << "widget header";
        QTest::newRow("widget module path") << "chart/A.cpp" << "#include <QtWidgets/QLabel>\n" << "widget header";
        QTest::newRow("core class") << "chart/A.cpp" << "#include <QString>\n" << "";
        QTest::newRow("widget in a window") << "chart/ui/A.cpp" << "#include <QWidget>\n" << "";
        // Comments are removed before matching, so a commented-out upward include is not a breach.
        QTest::newRow("commented include") << "chart/A.cpp" << "// #include \"claims/X.h\"\n" << "";
        QTest::newRow("select in a window") << "people/ui/A.cpp"
                                            << "auto r = db.query(QStringLiteral(\"SELECT `Group` FROM `Ethnic Groups`\"));\n"
                                            << "holds SQL";
        QTest::newRow("lower-case select") << "people/ui/A.cpp" << "q(\"select * from x\");\n" << "holds SQL";
        // The two literals are joined across lines before matching, and the breach is reported at
        // the first of them.
        QTest::newRow("split over lines") << "claims/ui/A.cpp"
                                          << "q(QStringLiteral(\"UPDATE `FP17B Header` \"\n  \"SET x = ?\"));\n"
                                          << "holds SQL";
        QTest::newRow("delete statement") << "claims/ui/A.cpp" << "q(\"DELETE FROM `Claim Header` WHERE id = 1\");\n"
                                          << "holds SQL";
        // Captions that merely contain SQL words don't fit any statement shape: here select is
        // followed by a single word with no comma and no backquoted table, and below update is
        // never followed by set.
        QTest::newRow("caption with select") << "claims/ui/A.cpp"
                                             << "inform(QStringLiteral(\"Please select a Practitioner from the list\"));\n"
                                             << "";
        QTest::newRow("caption with update") << "claims/ui/A.cpp"
                                             << "inform(QStringLiteral(\"Update the patient's details\"));\n" << "";
        // The same text that breaks the rule in a window file passes here, since only window files
        // are searched.
        QTest::newRow("SQL in a domain file") << "claims/A.cpp" << "q(\"SELECT * FROM x\");\n" << "";
    }
    void findsEachKindOfBreach()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, breach);
        const QStringList breaches = ruleBreaches(path, text, isQtWidgetsHeader);
        // An empty expected phrase requires no breach at all; otherwise there must be exactly one,
        // containing the phrase. Failure messages print what was found.
        if (breach.isEmpty()) {
            QVERIFY2(breaches.isEmpty(), qPrintable(breaches.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(breaches.size(), 1);
            QVERIFY2(breaches.first().contains(breach), qPrintable(breaches.first()));
        }
    }

    // Every header and source file under src, subfolders included, is checked with its path
    // relative to src. Each breach is logged together with its file before a single failure.
    void theTreeKeepsTheRules()
    {
        const QDir src(QStringLiteral(KEST_SOURCE_DIR) + QStringLiteral("/src"));
        QVERIFY(src.exists());
        QStringList breaches;
        int files = 0;
        QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            ++files;
            const QString relative = src.relativeFilePath(path);
            for (const QString &b : ruleBreaches(relative, QString::fromUtf8(file.readAll()), isQtWidgetsHeader))
                breaches << relative + QStringLiteral(" ") + b;
        }
        // An empty scan fails, so a wrong source folder cannot pass unnoticed.
        QVERIFY(files > 0);
        for (const QString &b : breaches)
            qWarning("%s", qPrintable(b));
        QVERIFY2(breaches.isEmpty(), "the source tree breaks the rules listed above");
    }
};

KEST_TEST(SourceRulesTest)
#include "SourceRulesTest.moc"
