#pragma once

#include "chart/ChartCourse.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The red, amber and green rating of an assessment's four risk domains from
// the practice's rating table (`tbl_ragmat`), with the review intervals and
// the care codes the rows give.
namespace kest::oha {

enum class Rag { None, Green, Amber, Red };

// The two codings run in opposite directions:
//   tbl_ragmat.rag       1 green, 2 amber, 3 red;
//   the record's ragcar, ragper, ragts, ragst   1 red, 2 amber, 3 green.
Rag ragFromTableCode(int rag);
Rag ragFromRecordCode(int rating);
int recordCodeOf(Rag rag);        // 0 for None
// getRAG: "Green", "Amber", "Red"; empty for None.
QString ragText(Rag rag);
// getRAG_Image: red when any is red, else amber when any is amber, else
// green when any is green; None when none is rated.
Rag overallRating(const std::vector<Rag> &ratings);

// The domains in the order a calculation runs them.
enum class Domain { Caries, ToothSurfaceLoss, Perio, SoftTissue };
inline constexpr std::array<Domain, 4> CalculationOrder{Domain::Caries, Domain::ToothSurfaceLoss, Domain::Perio,
                                                       Domain::SoftTissue};
// The ragdomain of the table: "caries", "tsl", "perio", "softtis".
QString domainName(Domain domain);
// The record's rating column: "ragcar", "ragts", "ragper", "ragst".
QString ratingColumn(Domain domain);

// ---- The factors ------------------------------------------------------------------

// A caries factor of 4 rates with this patient factor whatever was chosen.
inline constexpr int UntreatableCariesFactor = 4;
inline constexpr int UntreatableCariesPatientFactor = 8;
// Tooth surface loss is rated from this age.
inline constexpr int ToothSurfaceLossFromAge = 8;

// The value of a caripres text: the largest of the characters just before
// each "+", read as numbers; 0 for an empty text or one without "+".
int cariesValue(QStringView caripres);
// The perio clinical factor of six BPE sextants: any "4" -> 3; else more than
// two "3" -> 3; else any "2", or one or two "3" -> 2; else 1. Blank sextants
// are skipped and other texts count for nothing.
int perioClinicalFactor(const chart::BpeScores &sextants);
// Whether a caries row's age range admits the age: a third character "<"
// admits ages below the number in characters 4-5; any other text admits
// L < age < U, L from characters 4-5 and U the digits from character 7 on
// (200 when there are none). An empty range admits nothing.
bool ageRangeAdmits(QStringView agerange, int age);

// ---- The table ----------------------------------------------------------------------

struct RagRow {
    int id = 0;
    int idx = 0;
    QString domain;
    QString agerange;
    int cf = 0;
    int pf = 0;
    QString pataction;
    QString dentaction;   // care codes joined by "+"
    int icm = 0;
    int ureview = 0;
    int oreview = 0;
    int rag = 0;          // table coding: 1 green .. 3 red
};

// The care codes of a dentaction text, split at "+", without blanks.
QStringList careCodesOf(const QString &dentaction);

// The rows of a domain, by idx.
std::vector<RagRow> ratingTable(db::Database &db, Domain domain);
// The row that rates a domain: the first of the factors' rows (by id); for
// caries, the first whose age range admits the age.
std::optional<RagRow> findRagRow(db::Database &db, Domain domain, int cf, int pf, int age);
// Rating table upkeep: the care codes of the table's row(s) of this idx.
void setDentistActions(db::Database &db, int idx, const QString &codes);

// ---- Intervals -------------------------------------------------------------------

// The running minima of a calculation (InitReview, RAG_Cal_Review).
inline constexpr int NoInterval = 99;
struct ReviewMinima {
    int icm = NoInterval;
    int ureview = NoInterval;
    int oreview = NoInterval;
    // A value of at least 1 below the running one replaces it.
    void fold(const RagRow &row);
};
// An interval as the screen shows it: 99 as 12, any other unchanged.
int shownInterval(int interval);
// The recall interval of the minima for the age: oreview from 18, else ureview.
int recallInterval(const ReviewMinima &minima, int age);

// ---- A calculation ----------------------------------------------------------------

struct DomainRating {
    Domain domain = Domain::Caries;
    int cf = 0;
    int pf = 0;
    std::optional<RagRow> row;  // nullopt: not rated
    Rag rag = Rag::None;
};

struct RatingResult {
    std::array<DomainRating, 4> domains;  // in CalculationOrder
    Rag overall = Rag::None;
    std::optional<int> recall;      // as shown; nullopt leaves the field as it was
    std::optional<int> icReview;    // as shown
    QStringList careCodes;          // recorded for the assessment, in the order added
    const DomainRating &of(Domain domain) const;
};

// RAG_calc: the assessment's care codes and the course's "38" items go; each
// domain is rated in CalculationOrder (a missing factor says so and leaves it
// unrated); the care codes of the rows are recorded and put on the course as
// planned items; the ratings and intervals are stored on the record. All in
// one transaction: when anything fails nothing has changed and the
// db::DbError goes to the caller. The course's working fee scale is built
// first. Throws std::invalid_argument for an assessment that is not stored.
RatingResult calculateRating(const practice::Services &services, int assessmentId);

// The care codes recorded for an assessment (tbl_tmptstcode), with the
// description of each in the working fee scale, by code.
struct CareCode {
    QString code;
    QString description;
};
std::vector<CareCode> careCodesOfAssessment(db::Database &db, int assessmentId);

// The factors of each domain of a stored assessment and the table row that
// rates them (none when a factor is missing or no row matches), as a
// calculation would find them now, writing nothing: the printed report's
// advice. Throws std::invalid_argument for an assessment that is not stored.
std::array<DomainRating, 4> ratedDomains(db::Database &db, int assessmentId);

} // namespace kest::oha
