/*
 * Builds the demo practice's assessment claims in one call and checks the single document written
 * to a temporary folder. The local transmission path and site number are set first; the default
 * path is checked to be "transmission/". The document must hold one routine and one urgent block,
 * the listed tooth entries, one nonatt and an appointment note containing "<". Afterwards no
 * status 2 appointments remain for the claims of assessments 901 and 902.
 */
#include "AssessmentFixture.h"
#include "practice/WorkstationSettings.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;

// The demo practice's assessment claims build at once into one document: a
// routine and an urgent assessment, markup in their notes kept as values.
class DemoAssessmentsTest : public QObject {
    Q_OBJECT
    static constexpr int Dentist = 2;

private slots:
    void theDemoAssessmentsBuild()
    {
        test::TestDatabase demo(test::TestDatabase::Content::Demo);
        test::TestServices services(demo.db());
        QTemporaryDir folder;
        // The local setting points the output at the temporary folder, so the default path checked
        // below is not used.
        services.workstation.putLocalSetting(QStringLiteral("WebFilePathTxTransmission"), folder.path(), std::nullopt);
        services.workstation.putLocalSetting(QStringLiteral("Practice SiteNo"), QStringLiteral("10234"), std::nullopt);
        const QString defaultFolder = demo.db().scalar(u"SELECT textvalue FROM tblSysConfig_default "
                                                        u"WHERE Item = 'WebFilePathTxTransmission'").value_or(QString());
        QCOMPARE(defaultFolder, QStringLiteral("transmission/"));

        const transmission::BuildResult result = oha::buildAssessmentClaims(services.services, Dentist);
        // On failure, every message shown during the build is printed.
        QVERIFY2(result.built, qPrintable(services.prompter.texts().join(u'\n')));
        QCOMPARE(result.claims, 2);
        QFile file(result.fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(test::parseDocument(file.readAll(), document));
        QCOMPARE(test::childNames(document.documentElement()).filter(QStringLiteral("Assessment")),
                 (QStringList{"oralHealthAssessment", "urgentAssessment"}));
        QStringList teeth;
        const QDomNodeList assessed = document.elementsByTagName(QStringLiteral("toothAssessment"));
        for (int i = 0; i < assessed.size(); ++i)
            teeth << assessed.at(i).toElement().attribute(QStringLiteral("toothId"));
        // The tooth entries of both claims appear in document order.
        QCOMPARE(teeth, (QStringList{"LL6", "LR6", "UR8", "LR7", "UR1"}));
        QCOMPARE(test::textsOf(document, QStringLiteral("nonatt")), QStringList{"1"});
        QVERIFY(test::textsOf(document, QStringLiteral("apptcom")).contains(QStringLiteral("Pain lower right <3 days")));
        // The test expects no status 2 appointment to remain for these claims after the build.
        QCOMPARE(demo.db().scalarInteger(u"SELECT COUNT(*) FROM tblappt_oha WHERE status = 2 AND clrn IN "
                                         u"(SELECT clrn FROM tblPerio WHERE id IN (901, 902))"),
                 qint64(0));
    }
};

KEST_TEST(DemoAssessmentsTest)
#include "DemoAssessmentsTest.moc"
