#pragma once

#include "chart/ChartCourse.h"

#include <QDate>
#include <array>
#include <vector>

namespace kest::db { class Database; }

// The patient's earlier BPE examinations, for the assessment's perio history.
namespace kest::oha {

struct BpeExamination {
    int id = 0;
    QDate date;                     // the row's date, else its course's
    chart::BpeScores sextants;
    std::array<int, 6> markers{};
};

// The patient's BPE rows other than the one shown, newest first.
std::vector<BpeExamination> earlierBpe(db::Database &db, int patient, int shownAssessment);

} // namespace kest::oha
