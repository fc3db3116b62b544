#pragma once

#include "oha/Assessment.h"
#include "oha/OptionLists.h"

#include <QString>
#include <vector>

// What the surface diagram shows of the rows recorded on one tooth section.
namespace kest::oha {

// The option lists a section's findings are chosen from.
struct SurfaceOptions {
    std::vector<Option> caripres;
    std::vector<Option> stattoosurf;
    std::vector<Option> stattoo;
};
SurfaceOptions surfaceOptions(db::Database &db);

enum class SectionState {
    Empty,
    Caries,     // caries is recorded
    Surface,    // a surface status without caries
    Noted,      // a finding without caries or surface status (a tooth status, a note)
    Treatment   // only proposed treatment
};

struct SectionSummary {
    SectionState state = SectionState::Empty;
    QString text;     // short: the caries codes ("1,3"), else the surface status codes ("s2")
    QString toolTip;  // every finding in words and each proposed treatment, one a line
    // Caries only: where the highest code recorded stands in the caries list,
    // from 0 (its first option) to 1 (its last), for a fill that deepens with it.
    double severity = 0;
};
// The rows of one tooth section (finding and proposed treatment rows).
SectionSummary summariseSection(const std::vector<SurfaceRow> &rows, const SurfaceOptions &options);

} // namespace kest::oha
