/*
 * Checks summariseSection, which turns the rows recorded on one section of a tooth into the state,
 * short text, severity and tooltip the surface diagram shows. Caries takes precedence over surface
 * status, which takes precedence over tooth status, unerupted and notes. A treatment row adds a
 * "Proposed" line, and captions come from the three lists of options().
 */
#include "oha/SurfaceMarks.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest::oha;

// What the surface diagram shows of a section's rows.
class SurfaceMarksTest : public QObject {
    Q_OBJECT

    static SurfaceOptions options()
    {
        // These are the caries captions, the surface status captions and the tooth status
        // captions, each pairing a code with its text.
        return {{{1, QStringLiteral("Caries into enamel")}, {3, QStringLiteral("Caries into dentine")}},
                {{2, QStringLiteral("Fractured")}},
                {{4, QStringLiteral("Root filled")}}};
    }
    // Builds a finding row on tooth 36, section 5, with the given caries and surface status lists.
    static SurfaceRow finding(const QString &caripres, const QString &stattoosurf = {})
    {
        SurfaceRow row;
        row.code = FindingCode;
        row.tooth = QStringLiteral("36");
        row.section = 5;
        row.caripres = caripres;
        row.stattoosurf = stattoosurf;
        return row;
    }

private slots:
    void aSectionShowsCariesFirstThenSurfaceStatus()
    {
        const SectionSummary caries =
            summariseSection({finding(QStringLiteral("1+3+"), QStringLiteral("2+"))}, options());
        QCOMPARE(caries.state, SectionState::Caries);
        // Caries codes are shown comma-separated, without their pluses.
        QCOMPARE(caries.text, QStringLiteral("1,3"));
        QCOMPARE(caries.severity, 1.0); // the last of the list
        // Code 1 is the first of the two caries captions and gives 0.0, against 1.0 for code 3
        // above.
        QCOMPARE(summariseSection({finding(QStringLiteral("1+"))}, options()).severity, 0.0);
        QCOMPARE(caries.toolTip,
                 QStringLiteral("Caries: Caries into enamel, Caries into dentine\nSurface: Fractured"));

        const SectionSummary surface = summariseSection({finding({}, QStringLiteral("2+"))}, options());
        QCOMPARE(surface.state, SectionState::Surface);
        // Surface status alone shows its code prefixed with s.
        QCOMPARE(surface.text, QStringLiteral("s2"));

        SurfaceRow noted = finding({});
        noted.stattoo = 4;
        noted.unerupted = true;
        noted.notes = QStringLiteral(" watch ");
        const SectionSummary other = summariseSection({noted}, options());
        QCOMPARE(other.state, SectionState::Noted);
        QCOMPARE(other.text, QString());
        // The tooth status caption, the unerupted flag and the trimmed notes each take a tooltip
        // line, and no short text is shown.
        QCOMPARE(other.toolTip, QStringLiteral("Tooth: Root filled\nUnerupted\nNotes: watch"));
    }

    void proposedTreatmentIsListedBesideTheFinding()
    {
        SurfaceRow treatment;
        treatment.code = QStringLiteral("1401");
        treatment.shortMsg = QStringLiteral("Fissure sealant");
        const SectionSummary alone = summariseSection({treatment}, options());
        QCOMPARE(alone.state, SectionState::Treatment);
        QCOMPARE(alone.toolTip, QStringLiteral("Proposed: 1401 Fissure sealant"));

        // The treatment row comes first, yet the caries finding decides the state.
        const SectionSummary both = summariseSection({treatment, finding(QStringLiteral("9+"))}, options());
        QCOMPARE(both.state, SectionState::Caries);
        QCOMPARE(both.text, QStringLiteral("9"));
        QCOMPARE(both.severity, 1.0); // a code the list lacks stands out as the worst
        QCOMPARE(both.toolTip, QStringLiteral("Proposed: 1401 Fissure sealant\nCaries: 9")); // a code without a caption
        // No rows give the Empty state.
        QCOMPARE(summariseSection({}, options()).state, SectionState::Empty);
    }
};

KEST_TEST(SurfaceMarksTest)
#include "SurfaceMarksTest.moc"
