#pragma once

#include "chart/ToothNotation.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }

// The course a chart is drawn for, its position labels, and the list of the
// claim form's courses that the chart steps through ("chart records").
namespace kest::chart {

using BpeScores = std::array<QString, 6>;
// The 32 position labels in the order UR1..UR8, UL1..UL8, LL1..LL8, LR1..LR8.
using PositionLabels = std::array<QString, 32>;
int labelSlot(Quadrant quadrant, int position);
// "UR1".."LR8" in label order.
const std::array<QString, 32> &chartDesignations();

struct ChartCourse {
    int id = 0;
    int form = 0;
    int patient = 0;
    int dentist = 0;
    bool part7 = false;
    QDate created;
    BpeScores bpe;
    PositionLabels labels;
};

// A new course of a claim form. insertCourse is the one place that writes
// `Treatment Header` rows; the claim form and the chart both start courses.
struct NewCourse {
    int patient = 0;
    int form = 0;
    int dentist = 0; // 0 for none
    bool part7 = false;
    BpeScores bpe{}; // empty scores are stored as Null
};
int insertCourse(db::Database &db, const NewCourse &course, const QDateTime &now);

std::optional<ChartCourse> loadChartCourse(db::Database &db, int course);
void saveLabels(db::Database &db, int course, const PositionLabels &labels);

// "Dentist: <name>  Patient: <title forename surname>" from the course and its claim form.
QString chartHeading(db::Database &db, const ChartCourse &course);
// The patient's date of birth on the claim form; null when not given.
QDate dateOfBirthOnForm(db::Database &db, int form);

// The claim form's courses, newest first, as the chart lists them.
struct ChartRecord {
    int course = 0;
    QDate created;
};
std::vector<ChartRecord> chartRecords(db::Database &db, int form);

// Tells the user there is no patient or no course to show.
void tellNoRecord(platform::Prompter &prompter);

enum class RecordStep { Previous, Next };
// The neighbouring course of the form in id order. At either end, or when the
// course is not on the form, the user is told so and nullopt comes back.
std::optional<int> stepChartRecord(db::Database &db, platform::Prompter &prompter, int form, int course,
                                   RecordStep step);

// Adds a course to the claim form for the same patient and dentist, with the
// current BPE boxes; asks whether the position labels go with it. Answers
// the new course.
int addChartRecord(db::Database &db, platform::Prompter &prompter, const ChartCourse &current, const BpeScores &bpe,
                   const QDateTime &now);

} // namespace kest::chart
