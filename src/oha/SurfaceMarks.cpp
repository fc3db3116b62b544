/*
 * Turns the rows recorded on one tooth section into what the surface diagram shows of it: a state,
 * a short code text, a severity and a tooltip. surfaceOptions reads the three option lists once,
 * so summariseSection can caption codes and rank caries without reaching the database.
 * summariseSection walks the rows in order. Treatment rows only add a "Proposed:" line. Each
 * finding row sets the state and hands its details to describeFinding, which appends captioned
 * lines to the same tooltip list.
 */
#include "oha/SurfaceMarks.h"

#include <algorithm>

namespace kest::oha {

namespace {

// A code with no caption in the list still shows, as its number: codes {2, 9} with only 2
// captioned read "<caption of 2>, 9".
QString captionsOf(const QList<int> &codes, const std::vector<Option> &options)
{
    QStringList captions;
    for (int code : codes) {
        const QString caption = captionOf(options, code);
        captions << (caption.isEmpty() ? QString::number(code) : caption);
    }
    return captions.join(QStringLiteral(", "));
}

// Codes {1, 3} with the separator "," give "1,3"; no captions are looked up.
QString joinedCodes(const QList<int> &codes, const QString &separator)
{
    QStringList parts;
    for (int code : codes)
        parts << QString::number(code);
    return parts.join(separator);
}

double severityOf(const QList<int> &codes, const std::vector<Option> &options)
{
    // With fewer than two options there is no scale to place a code on, so any caries counts as
    // the full 1 and no codes count as 0.
    if (options.size() < 2 || codes.isEmpty())
        return codes.isEmpty() ? 0 : 1;
    const int highest = *std::max_element(codes.begin(), codes.end());
    const auto at =
        std::find_if(options.begin(), options.end(), [highest](const Option &o) { return o.code == highest; });
    // A highest code that is absent from the list is given the top severity.
    if (at == options.end())
        return 1;
    // Position of the highest code in list order, scaled to 0..1: with option codes 1, 2, 3, 4 and
    // caries codes {3, 1}, code 3 sits at index 2, giving 2 / 3 ≈ 0.67.
    return double(at - options.begin()) / double(options.size() - 1);
}

void describeFinding(const SurfaceRow &row, const SurfaceOptions &options, QStringList &lines)
{
    if (const QList<int> caries = codesOfList(row.caripres); !caries.isEmpty())
        lines << QStringLiteral("Caries: ") + captionsOf(caries, options.caripres);
    if (const QList<int> surface = codesOfList(row.stattoosurf); !surface.isEmpty())
        lines << QStringLiteral("Surface: ") + captionsOf(surface, options.stattoosurf);
    if (row.stattoo)
        lines << QStringLiteral("Tooth: ") + captionsOf({row.stattoo}, options.stattoo);
    if (row.unerupted)
        lines << QStringLiteral("Unerupted");
    if (row.restoration)
        lines << QStringLiteral("Restoration");
    if (!row.notes.trimmed().isEmpty())
        lines << QStringLiteral("Notes: ") + row.notes.trimmed();
}

} // namespace

SurfaceOptions surfaceOptions(db::Database &db)
{
    return {optionList(db, QStringLiteral("caripres")), optionList(db, QStringLiteral("stattoosurf")),
            optionList(db, QStringLiteral("stattoo"))};
}

SectionSummary summariseSection(const std::vector<SurfaceRow> &rows, const SurfaceOptions &options)
{
    SectionSummary summary;
    QStringList lines;
    // Rows are read in order, so the last finding row decides the state. A treatment row only
    // changes a section that is still Empty, so any finding outranks proposed treatment.
    for (const SurfaceRow &row : rows) {
        if (row.code != FindingCode) {
            // Trimmed so that an empty short message leaves no trailing space after the code.
            lines << QStringLiteral("Proposed: ") + QStringList{row.code, row.shortMsg}.join(u' ').trimmed();
            if (summary.state == SectionState::Empty)
                summary.state = SectionState::Treatment;
            continue;
        }
        const QList<int> caries = codesOfList(row.caripres);
        const QList<int> surface = codesOfList(row.stattoosurf);
        if (!caries.isEmpty()) {
            summary.state = SectionState::Caries;
            summary.text = joinedCodes(caries, QStringLiteral(","));
            summary.severity = severityOf(caries, options.caripres);
        } else if (!surface.isEmpty()) {
            summary.state = SectionState::Surface;
            summary.text = QLatin1Char('s') + joinedCodes(surface, QStringLiteral(","));
        } else {
            summary.state = SectionState::Noted;
        }
        // Both kinds of row add to the same lines, so the tooltip lists treatments and findings in
        // row order.
        describeFinding(row, options, lines);
    }
    summary.toolTip = lines.join(u'\n');
    return summary;
}

} // namespace kest::oha
