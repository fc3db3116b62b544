/*
 * Builds the printable patient report of one stored assessment: a title with the patient's name,
 * fields for the date and care provider, a table of the four risk areas, the overall rating and
 * intervals, then the care codes given. Each area's rating and each interval is the dentist's
 * override when its switch is on and the override holds a value, else the calculated one, so the
 * table, the overall rating and the intervals agree. Assessment throws std::invalid_argument for
 * any column name not in assessmentColumns(), so the names built here from stems must stay in that
 * list.
 */
#include "oha/AssessmentReport.h"

#include "core/DateText.h"
#include "oha/Assessment.h"
#include "oha/RagRating.h"
#include "people/People.h"

#include <QLocale>
#include <stdexcept>

namespace kest::oha {

namespace {

const QString ReportTitle = QStringLiteral("A Report on the dental health of:  ");

struct AreaOfReport {
    Domain domain;
    const char *caption;
    const char *stem; // of the override columns: rag + stem + ovri, ohr
};
// The four areas in the order of the table rows and of the overall rating's inputs; a stem builds
// its column names, e.g. "car" gives ragcarovri and ragcarohr.
constexpr std::array<AreaOfReport, 4> Areas{
    AreaOfReport{Domain::Caries, "Tooth decay (caries)", "car"},
    AreaOfReport{Domain::ToothSurfaceLoss, "Tooth wear", "ts"},
    AreaOfReport{Domain::Perio, "Gums (periodontal)", "per"},
    AreaOfReport{Domain::SoftTissue, "Soft tissues", "st"}};

QString column(const char *prefix, const char *stem, const char *suffix)
{
    return QLatin1String(prefix) + QLatin1String(stem) + QLatin1String(suffix);
}

// The rating an area stands at: the dentist's override when set, else the calculated one.
Rag standingRating(const Assessment &a, const AreaOfReport &area)
{
    // An override counts only when its switch is on and its stored code maps to a rating; a
    // switched-on override whose code gives Rag::None falls back to the calculated column.
    const Rag overridden = ragFromRecordCode(a.number(column("rag", area.stem, "ohr")));
    if (a.flag(column("rag", area.stem, "ovri")) && overridden != Rag::None)
        return overridden;
    return ragFromRecordCode(a.number(ratingColumn(area.domain)));
}

bool isOverridden(const Assessment &a, const AreaOfReport &area)
{
    // The same test as standingRating, so "(overridden)" is shown exactly when the override is the
    // rating displayed.
    return a.flag(column("rag", area.stem, "ovri"))
           && ragFromRecordCode(a.number(column("rag", area.stem, "ohr"))) != Rag::None;
}

// An interval in months: the override when set, else the calculated one; empty when neither.
QString intervalText(const Assessment &a, const QString &interval)
{
    const int overridden = a.number(interval + QStringLiteral("ovriint"));
    // With "recint": recintovri on and recintovriint 6 gives "6 months"; the switch on but
    // recintovriint 0 falls back to recint, say 12, giving "12 months"; recint 0 as well gives an
    // empty cell.
    const int months = a.flag(interval + QStringLiteral("ovri")) && overridden > 0 ? overridden : a.number(interval);
    return months > 0 ? QStringLiteral("%1 months").arg(months) : QString();
}

practice::PrintTable areasTable(db::Database &db, const Assessment &a)
{
    practice::PrintTable table;
    table.columns = {{QStringLiteral("Area"), practice::Align::Left, 3},
                     {QStringLiteral("Rating"), practice::Align::Left, 3},
                     {QStringLiteral("Advice"), practice::Align::Left, 6}};
    // ratedDomains is searched by domain rather than indexed, so its order need not match Areas;
    // an area with no match or no row gets empty advice.
    const std::array<DomainRating, 4> rated = ratedDomains(db, a.id);
    for (const AreaOfReport &area : Areas) {
        const auto found = std::find_if(rated.begin(), rated.end(),
                                        [&area](const DomainRating &r) { return r.domain == area.domain; });
        const QString advice = found != rated.end() && found->row ? found->row->pataction.trimmed() : QString();
        QString rating = ragText(standingRating(a, area));
        if (isOverridden(a, area))
            rating += QStringLiteral(" (overridden)");
        // An area whose rating has no text prints "Not rated" rather than an empty cell.
        table.rows.push_back({QLatin1String(area.caption), rating.isEmpty() ? QStringLiteral("Not rated") : rating,
                              advice});
    }
    return table;
}

std::vector<Rag> standingRatings(const Assessment &a)
{
    std::vector<Rag> ratings;
    for (const AreaOfReport &area : Areas)
        ratings.push_back(standingRating(a, area));
    return ratings;
}

practice::PrintTable careCodesTable(db::Database &db, const Assessment &a)
{
    practice::PrintTable table;
    table.columns = {{QStringLiteral("Care code"), practice::Align::Left, 2},
                     {QStringLiteral("Description"), practice::Align::Left, 7},
                     {QStringLiteral("Month and year"), practice::Align::Left, 3}};
    // Every row gets the same label: the assessment's creation date as full month name and year,
    // in English whatever the system locale.
    const QString given = QLocale(QLocale::English).toString(a.created.date(), QStringLiteral("MMMM yyyy"));
    for (const CareCode &code : careCodesOfAssessment(db, a.id))
        table.rows.push_back({code.code, code.description, given});
    return table;
}

} // namespace

practice::PrintDocument assessmentReport(db::Database &db, int assessmentId, const QDate &printed)
{
    const std::optional<Assessment> found = loadAssessment(db, assessmentId);
    if (!found)
        throw std::invalid_argument("no such assessment: " + std::to_string(assessmentId));
    const Assessment &a = *found;
    const QString patient = people::personName(db, a.patient);

    practice::PrintDocument document;
    document.title = ReportTitle + patient;
    document.letterhead = practice::practiceLetterhead(db);
    document.printed = printed;
    document.addFields({{QStringLiteral("Patient"), patient},
                        {QStringLiteral("Assessed on"), toDisplayDate(a.created.date())},
                        {QStringLiteral("Care provider"), a.careProvider ? people::dentistName(db, a.careProvider)
                                                                         : QString()}});
    document.addHeading(QStringLiteral("Your risk areas"));
    document.addTable(areasTable(db, a));
    // Uses the same override-aware ratings as the table, in Areas order, so the overall rating
    // matches what the rows show.
    const QString overall = ragText(overallRating(standingRatings(a)));
    document.addFields({{QStringLiteral("Overall rating"), overall.isEmpty() ? QStringLiteral("Not rated") : overall},
                        {QStringLiteral("Recall interval"), intervalText(a, QStringLiteral("recint"))},
                        {QStringLiteral("IC review"), intervalText(a, QStringLiteral("icmint"))}});
    document.addHeading(QStringLiteral("Your care"));
    practice::PrintTable codes = careCodesTable(db, a);
    // With no care codes a sentence stands in for the table.
    if (codes.rows.empty())
        document.addParagraph(QStringLiteral("No care codes have been given."));
    else
        document.addTable(std::move(codes));
    return document;
}

} // namespace kest::oha
