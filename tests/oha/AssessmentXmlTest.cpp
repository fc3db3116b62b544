/*
 * Checks the XML document built from claim rows. Each test fills the tables through
 * AssessmentFixture, calls document() for the bytes, parses them and compares element order, texts
 * and attributes. A new fixture is made before each test and dropped after it, so no rows carry
 * over between tests. Together the tests cover the practice and patient header, the choice of
 * assessment block by type, the urgent block's problems and referrals, sextants, risk screening,
 * appointments, escaping, and how tooth surface rows become tooth entries.
 */
#include "AssessmentFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using test::AssessmentFixture;
using test::childNames;
using test::parseDocument;
using test::textsOf;

namespace {

// Claim numbers are written with six digits: 41 appears as "000041".
constexpr qint64 Claim = 41;

// Returns the first element in document order with the tag and attribute value. With no match it
// returns a null element, whose attribute() is empty, so a missing match fails the comparison
// instead of crashing.
QDomElement elementWithAttribute(const QDomDocument &document, const QString &name, const QString &attribute,
                                 const QString &value)
{
    const QDomNodeList nodes = document.elementsByTagName(name);
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes.at(i).toElement().attribute(attribute) == value)
            return nodes.at(i).toElement();
    return {};
}

} // namespace

// What the assessment document says of a claim, read back as XML.
class AssessmentXmlTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AssessmentFixture> f;
    // Id of the assessment made by addClaim, used by the surface tests.
    int assessment = 0;

    // The claim with its patient, one appointment and an assessment of the type.
    void addClaim(int type)
    {
        // Claim, patient, one attended appointment and one assessment, in that order.
        f->addAssessmentClaim(Claim);
        f->addPatientForm(AssessmentFixture::Patient, QStringLiteral("Smith"));
        f->addAppointment(Claim, QStringLiteral("True"));
        assessment = f->addAssessment(Claim, type);
    }

private slots:
    void init() { f = std::make_unique<AssessmentFixture>(); }
    void cleanup() { f.reset(); }

    void theDocumentOpensWithThePracticeOnOneLine()
    {
        addClaim(1);
        const QByteArray bytes = f->document();
        // The document must start with exactly these bytes: the declaration, the root with its
        // schema attributes, the practice details and the start of the patient details.
        QVERIFY2(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                  "<patientEvent xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xsi:noNamespaceSchemaLocation=\"DentalPilot_Transfer_Schema_Release_2.6.xsd\">"
                                  "<practice_Details><cno>K-991</cno><perf>123456/0001</perf><loc>MP77</loc>"
                                  "<authori>4321</authori></practice_Details><patientDetails><dpmsptid>3100</dpmsptid>"
                                  "<ptsur>Smith</ptsur>"),
                 bytes.constData());
        QVERIFY(bytes.endsWith("</oralHealthAssessment></patientEvent>"));
        // The whole document is on one line; there is no newline anywhere in it.
        QVERIFY(!bytes.contains('\n'));
    }

    // Each claim's groups in order; every claim names the practice again.
    void eachClaimCarriesItsGroupsInOrder()
    {
        addClaim(1);
        // The second claim has no appointment or assessment of its own, yet it still repeats the
        // practice and patient groups.
        f->addAssessmentClaim(Claim + 1);
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        const QDomElement root = document.documentElement();
        QCOMPARE(childNames(root), (QStringList{"practice_Details", "patientDetails", "appointment",
                                                "oralHealthAssessment", "practice_Details", "patientDetails"}));
        QCOMPARE(childNames(root.firstChildElement(QStringLiteral("patientDetails"))),
                 (QStringList{"dpmsptid", "ptsur", "ptfn", "ptttl", "adrln1", "adrln4", "pc", "sex", "dob", "nhsno",
                              "exrmcd"}));
        // The second claim repeats the same sex and birth date, written day, month, year.
        QCOMPARE(textsOf(document, QStringLiteral("sex")), (QStringList{"F", "F"}));
        QCOMPARE(textsOf(document, QStringLiteral("dob")), (QStringList{"30061981", "30061981"}));
        QCOMPARE(childNames(root.firstChildElement(QStringLiteral("oralHealthAssessment"))),
                 (QStringList{"ohatyp", "declaration", "urgcasaca", "urgcasapc", "edentate", "orthoassess", "medhist",
                              "extexam", "asunca", "currentProblems", "toothAssessments", "sinsep", "sextants",
                              "riskScreening", "advancedCare", "caplgiv", "treapla", "trplgiv", "adcareq"}));
    }

    void theAssessmentTypeChoosesTheBlock_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("blocks");
        // Types 1 and 2 write the routine block, 3 writes the urgent block and 4 writes neither.
        QTest::newRow("1 routine") << 1 << QStringList{"oralHealthAssessment"};
        QTest::newRow("2 routine") << 2 << QStringList{"oralHealthAssessment"};
        QTest::newRow("3 urgent") << 3 << QStringList{"urgentAssessment"};
        QTest::newRow("4 neither") << 4 << QStringList();
    }
    void theAssessmentTypeChoosesTheBlock()
    {
        QFETCH(int, type);
        QFETCH(QStringList, blocks);
        addClaim(type);
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        // The three fixed groups always come first, followed by the block the type chooses, if
        // any.
        QCOMPARE(childNames(document.documentElement()),
                 QStringList({"practice_Details", "patientDetails", "appointment"}) + blocks);
    }

    // Without an assessment row the claim still tells who and when.
    void aClaimWithoutAssessmentKeepsItsPatientAndAppointments()
    {
        addClaim(1);
        // Without any assessment row the claim keeps only its first three groups.
        f->db().exec(u"DELETE FROM `tblPerio`");
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        QCOMPARE(childNames(document.documentElement()),
                 (QStringList{"practice_Details", "patientDetails", "appointment"}));
    }

    void theUrgentBlockEndsWithTreatmentAndReferral()
    {
        addClaim(3);
        // These values go on the claim's first assessment row, the only one so far.
        f->db().exec(u"UPDATE `tblPerio` SET `treaprob` = 4, `referral` = -1, `referralSpecialty` = 2, "
                     u"`referredto` = 5, `referredto_txt` = 'Leeds Dental Institute', `refreas` = 1");
        // A row of another claim, with problem 6, must not appear anywhere.
        f->db().exec(u"INSERT INTO `tblPerio` (`clrn`, `treaprob`) VALUES (?, 6)", {Claim - 1});
        // A newer row of the same claim becomes the latest assessment.
        f->db().exec(u"INSERT INTO `tblPerio` (`clrn`, `ohatyp`, `treaprob`) VALUES (?, 3, 2)", {Claim});
        const int latest = int(f->db().lastInsertId());
        f->addSurface(latest, QStringLiteral("LR6"), 5, QStringLiteral("1401"));
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        const QDomElement urgent = document.documentElement().firstChildElement(QStringLiteral("urgentAssessment"));
        // The first nine children are skipped; only the order of the tail is checked.
        QCOMPARE(childNames(urgent).mid(9), (QStringList{"currentProblems", "toothAssessments", "sinsep", "sextants",
                                                         "caplgiv", "treapla", "trplgiv", "adcareq", "advancedCare",
                                                         "treatmentCareManagement"}));
        const QDomElement problems = urgent.firstChildElement(QStringLiteral("treatmentCareManagement"))
                                         .firstChildElement(QStringLiteral("treaprobs"));
        // One treaprob for each of the claim's two assessments, between the sdrcodes and referals.
        QCOMPARE(childNames(problems), (QStringList{"sdrcodes", "treaprob", "treaprob", "referals"}));
        // Every assessment of the claim gives its problem; the latest gives the rest.
        QCOMPARE(textsOf(document, QStringLiteral("treaprob")), (QStringList{"4", "2"}));
        QCOMPARE(elementWithAttribute(document, QStringLiteral("teeth"), QStringLiteral("toothid"), QStringLiteral("LR6"))
                     .attribute(QStringLiteral("sdrcode")),
                 QStringLiteral("1401"));
        // The referral comes from the latest row, which has none, so False; the older row's -1 is
        // not used.
        QCOMPARE(textsOf(document, QStringLiteral("referral")), QStringList{"False"});

        // Once the latest row is deleted, the first row is the latest: -1 gives True and its text
        // names the place referred to.
        f->db().exec(u"DELETE FROM `tblPerio` WHERE `id` = ?", {latest});
        QVERIFY(parseDocument(f->document(), document));
        const QDomElement referrals = document.elementsByTagName(QStringLiteral("referals")).at(0).toElement();
        QCOMPARE(childNames(referrals), (QStringList{"referral", "referralSpecialty", "referredToOther", "refreas"}));
        QCOMPARE(textsOf(document, QStringLiteral("referral")), QStringList{"True"});
        QCOMPARE(textsOf(document, QStringLiteral("referredToOther")), QStringList{"Leeds Dental Institute"});
        f->db().exec(u"UPDATE `tblPerio` SET `referredto_txt` = NULL");
        QVERIFY(parseDocument(f->document(), document));
        // With no text, referredToOther falls back to the referredto number.
        QCOMPARE(textsOf(document, QStringLiteral("referredToOther")), QStringList{"5"});
    }

    void aBleedingSextantIsMarked()
    {
        addClaim(1);
        // Sextant 2 has marker 255 and sextant 3 has marker 0; sextant 3 gets no score.
        f->db().exec(u"UPDATE `tblPerio` SET `Sector1` = '0', `Sector2` = '3', `SColor2` = 255, `SColor3` = 0");
        const QByteArray bytes = f->document();
        // The exact bytes, including the single space after sinsep: a score of "3" with marker 255
        // is bleeding (True), and an unset score is written as an empty bpescore.
        QVERIFY2(bytes.contains("</sinsep> <sextants><sextant sextantId=\"1\" bpescore=\"0\" blee=\"False\"/>"
                                "<sextant sextantId=\"2\" bpescore=\"3\" blee=\"True\"/>"
                                "<sextant sextantId=\"3\" bpescore=\"\" blee=\"False\"/>"),
                 bytes.constData());
        QDomDocument document;
        QVERIFY(parseDocument(bytes, document));
        // All six sextants are written even though only two scores were set.
        QCOMPARE(document.elementsByTagName(QStringLiteral("sextant")).size(), 6);
    }

    void theRiskScreeningNamesEveryArea()
    {
        addClaim(1);
        f->db().exec(u"UPDATE `tblPerio` SET `ragcar` = 1, `ragcarovri` = -1, `ragcarovrireaval` = 2, "
                     u"`ragcarovrirea` = 'Seen elsewhere', `ragts` = 3, `recint` = 12, `icmint` = 6, `icmreq` = 0");
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        const QDomElement screening = document.elementsByTagName(QStringLiteral("riskScreening")).at(0).toElement();
        // All thirteen children appear in a fixed order, including the overrides that were never
        // set.
        QCOMPARE(childNames(screening),
                 (QStringList{"ragcar", "ragcarovri", "ragcarovrireaval", "ragcarovrirea", "ragts", "ragtsovri",
                              "ragperovri", "ragstovri", "recint", "recintovri", "icmreq", "icmint", "icmintovri"}));
        QCOMPARE(textsOf(document, QStringLiteral("ragcarovri")), QStringList{"True"});
        // The caries override column's -1 reads True; an unset override reads False.
        QCOMPARE(textsOf(document, QStringLiteral("ragtsovri")), QStringList{"False"});
        QCOMPARE(textsOf(document, QStringLiteral("ragcarovrirea")), QStringList{"Seen elsewhere"});
    }

    void anAppointmentSaysWhetherThePatientCame_data()
    {
        QTest::addColumn<QString>("attended");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("nonAttendance");
        QTest::newRow("came") << "True" << QStringList{"True"} << QStringList();
        // The attended value may be "-1" as well as "True"; both read True.
        QTest::newRow("came, as a number") << "-1" << QStringList{"True"} << QStringList();
        // A missed appointment reads False and adds a nonatt of "2".
        QTest::newRow("did not come") << "False" << QStringList{"False"} << QStringList{"2"};
    }
    void anAppointmentSaysWhetherThePatientCame()
    {
        QFETCH(QString, attended);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, nonAttendance);
        // No patient form or assessment is added; only the claim and its appointment.
        f->addAssessmentClaim(Claim);
        f->addAppointment(Claim, attended);
        f->db().exec(u"UPDATE `tblappt_oha` SET `clrnlink` = 38, `FP17startdate` = '2024-01-02'");
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        QCOMPARE(textsOf(document, QStringLiteral("ptatt")), shown);
        QCOMPARE(textsOf(document, QStringLiteral("nonatt")), nonAttendance);
        // nonatt appears just after ptatt, and only when the patient did not come.
        QStringList expected{"clrn", "appttype", "apptdat", "appttime", "apptdur", "ptatt"};
        if (!nonAttendance.isEmpty())
            expected << QStringLiteral("nonatt");
        expected << QStringLiteral("fp17started") << QStringLiteral("FP17startdate") << QStringLiteral("clrnlink")
                 << QStringLiteral("cpclosecomplete");
        QCOMPARE(childNames(document.elementsByTagName(QStringLiteral("appointment")).at(0).toElement()), expected);
        QCOMPARE(textsOf(document, QStringLiteral("clrn")), QStringList{"000041"});
        QCOMPARE(textsOf(document, QStringLiteral("apptdat")), QStringList{"02012024"});
        // The time is written as hours and minutes with no separator.
        QCOMPARE(textsOf(document, QStringLiteral("appttime")), QStringList{"0940"});
        // True here, while onlyLinkedAppointmentsAreWritten, which sets no start date, reads
        // False.
        QCOMPARE(textsOf(document, QStringLiteral("fp17started")), QStringList{"True"});
        QCOMPARE(textsOf(document, QStringLiteral("clrnlink")), QStringList{"000038"});
    }

    // Only the appointments linked to the claim and not yet sent.
    void onlyLinkedAppointmentsAreWritten()
    {
        f->addAssessmentClaim(Claim);
        // Three appointments with statuses 1, 2 and 3 on the same claim.
        for (int status : {1, 2, 3})
            f->addAppointment(Claim, QStringLiteral("True"), status);
        // Only the status 2 row gets this date, so the single date written below shows which row
        // was chosen.
        f->db().exec(u"UPDATE `tblappt_oha` SET `apptdate` = '2024-01-09' WHERE `status` = 2");
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        QCOMPARE(textsOf(document, QStringLiteral("apptdat")), QStringList{"09012024"});
        QCOMPARE(textsOf(document, QStringLiteral("fp17started")), QStringList{"False"});
    }

    // A name, a note or a problem with markup characters stays a value.
    void markupInValuesIsEscaped()
    {
        f->addAssessmentClaim(Claim);
        f->addPatientForm(AssessmentFixture::Patient, QStringLiteral("Smith & Jones"));
        f->addAppointment(Claim, QStringLiteral("False"));
        f->addAssessment(Claim, 1);
        // Markup characters in the appointment note and the current problems must come back as
        // plain values after parsing.
        f->db().exec(u"UPDATE `tblappt_oha` SET `apptcom` = 'pain <3 days, \"sharp\"'");
        f->db().exec(u"UPDATE `tblPerio` SET `curprodes_other` = '</oralHealthAssessment>', `curprodes` = '1+3+'");
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        QCOMPARE(textsOf(document, QStringLiteral("ptsur")), QStringList{"Smith & Jones"});
        QCOMPARE(textsOf(document, QStringLiteral("apptcom")), QStringList{"pain <3 days, \"sharp\""});
        QCOMPARE(textsOf(document, QStringLiteral("curprodes_other")), QStringList{"</oralHealthAssessment>"});
        // A problems value of "1+3+" is written as one element per number, "1" and "3".
        QCOMPARE(textsOf(document, QStringLiteral("curprodes")), (QStringList{"1", "3"}));
    }

    // The tooth the dentist chose, however it was stored: 36 is the lower left first molar.
    void theToothIsNamedAsTheDentistChoseIt()
    {
        addClaim(1);
        // The section 5 row of 36 carries caries "2+" and surface state "1+".
        f->addSurface(assessment, QStringLiteral("36"), 5, QStringLiteral("F550"), QStringLiteral("2+"),
                      QStringLiteral("1+"));
        f->addSurface(assessment, QStringLiteral("46"), 4, QStringLiteral("F550"), QStringLiteral("3+"));
        f->addSurface(assessment, QStringLiteral("LL7"), 8, QStringLiteral("F550"));
        // Four treatment rows on 46, on sections 4, 5, 1 and 3.
        f->addSurface(assessment, QStringLiteral("46"), 4, QStringLiteral("1401"));
        f->addSurface(assessment, QStringLiteral("46"), 5, QStringLiteral("1401"));
        f->addSurface(assessment, QStringLiteral("46"), 1, QStringLiteral("1401"));
        f->addSurface(assessment, QStringLiteral("46"), 3, QStringLiteral("1401"));
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        QStringList teeth;
        const QDomNodeList assessed = document.elementsByTagName(QStringLiteral("toothAssessment"));
        for (int i = 0; i < assessed.size(); ++i)
            teeth << assessed.at(i).toElement().attribute(QStringLiteral("toothId"));
        // Only the F550 rows make tooth entries, one per tooth in order of first appearance, and
        // two digit names are written in letter form: 36 becomes LL6 and 46 becomes LR6.
        QCOMPARE(teeth, (QStringList{"LL6", "LR6", "LL7"}));

        const QDomElement lowerLeft6 = elementWithAttribute(document, QStringLiteral("toosurf"),
                                                            QStringLiteral("caripres"), QStringLiteral("2+"));
        // Section 5 of 36 is Occlusal.
        QCOMPARE(lowerLeft6.attribute(QStringLiteral("surface")), QStringLiteral("Occlusal"));
        QCOMPARE(lowerLeft6.attribute(QStringLiteral("stattoosurf")), QStringLiteral("1+"));
        // The chart's left side of a lower right tooth is away from the midline.
        QCOMPARE(elementWithAttribute(document, QStringLiteral("toosurf"), QStringLiteral("caripres"),
                                      QStringLiteral("3+"))
                     .attribute(QStringLiteral("surface")),
                 QStringLiteral("Distal"));
        QCOMPARE(textsOf(document, QStringLiteral("surface")), (QStringList{"Distal", "Occlusal", "Lingual"}));
        // The four treatment rows on 46 fold into a single teeth element carrying the code.
        QCOMPARE(document.elementsByTagName(QStringLiteral("teeth")).size(), 1);
        QCOMPARE(elementWithAttribute(document, QStringLiteral("teeth"), QStringLiteral("toothid"), QStringLiteral("LR6"))
                     .attribute(QStringLiteral("sdrcode")),
                 QStringLiteral("1401"));
    }

    // A tooth's state and restoration are recorded on one of its sections.
    void aToothWithSeveralRowsIsOneEntry()
    {
        addClaim(1);
        // Three rows on the same tooth, on sections 2, 5 and 8.
        for (int section : {2, 5, 8})
            f->addSurface(assessment, QStringLiteral("UR1"), section, QStringLiteral("F550"));
        // The tooth state is set on the section 5 row only.
        f->db().exec(u"UPDATE `ToothSurfOHA` SET `stattoo` = 3 WHERE `SurfNu` = 5");
        // The restoration and unerupted marks are set on the section 8 row only.
        f->db().exec(u"UPDATE `ToothSurfOHA` SET `toores` = 2, `unerup` = -1 WHERE `SurfNu` = 8");
        QDomDocument document;
        QVERIFY(parseDocument(f->document(), document));
        const QDomNodeList assessed = document.elementsByTagName(QStringLiteral("toothAssessment"));
        QCOMPARE(assessed.size(), 1);
        const QDomElement tooth = assessed.at(0).toElement();
        // The section 8 row's -1 becomes unerup True, and its restoration becomes a tooth
        // attribute.
        QCOMPARE(tooth.attribute(QStringLiteral("unerup")), QStringLiteral("True"));
        QCOMPARE(tooth.attribute(QStringLiteral("toores")), QStringLiteral("2"));
        // Surface states come first, then the state of the tooth taken from the section 5 row.
        QCOMPARE(childNames(tooth), (QStringList{"toosurfstates", "stattoo"}));
        QCOMPARE(tooth.firstChildElement(QStringLiteral("stattoo")).text(), QStringLiteral("3"));
        QStringList surfaces;
        const QDomNodeList states = tooth.elementsByTagName(QStringLiteral("toosurf"));
        for (int i = 0; i < states.size(); ++i)
            surfaces << states.at(i).toElement().attribute(QStringLiteral("surface"));
        // On UR1, sections 2, 5 and 8 are Labial, Incisal and Palatal, in row order.
        QCOMPARE(surfaces, (QStringList{"Labial", "Incisal", "Palatal"}));
    }
};

KEST_TEST(AssessmentXmlTest)
#include "AssessmentXmlTest.moc"
