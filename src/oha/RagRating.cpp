/*
 * Rates an assessment's four risk domains. factorsOf collects each domain's clinical and patient
 * factor from the record, its finding rows and its BPE sextants, and findRagRow picks the matching
 * tbl_ragmat row. calculateRating then, in one transaction, records the rows' care codes in
 * tbl_tmptstcode, plans them on the course, folds the rows' review intervals into minima and
 * writes the ratings back to tblPerio. ratedDomains repeats the lookup without writing. The
 * table's and the record's Rag codings run in opposite directions and are translated by the switch
 * functions here.
 */
#include "oha/RagRating.h"

#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "chart/TreatmentItems.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "oha/Assessment.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <algorithm>
#include <stdexcept>

namespace kest::oha {

namespace {

const QChar CodeEnd = QLatin1Char('+');
// An age range without an upper bound reaches this far.
constexpr int OpenUpperAge = 200;
// From this age recall uses the oreview minimum; below it, ureview.
constexpr int AdultAge = 18;
// The shown value of an interval the table leaves open.
constexpr int StandardInterval = 12;

// The leading whole number of a text, as the practice's table writes them
// (" 7", "16", "6-"): 0 when it starts with none.
int leadingNumber(QStringView text)
{
    // Only digits before the first non-digit count, so "6-" gives 6 and "-6" gives 0.
    text = text.trimmed();
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : text.left(digits).toInt();
}

RagRow ragRowFrom(const db::Row &row)
{
    return {row.int32(u"id"),          row.int32(u"idx"),         row.text(u"ragdomain"), row.text(u"agerange"),
            row.int32(u"cf"),          row.int32(u"pf"),          row.text(u"pataction"), row.text(u"dentaction"),
            row.int32(u"icm"),         row.int32(u"ureview"),     row.int32(u"oreview"),  row.int32(u"rag")};
}

struct MissingFactorMessage {
    const char *title;
    const char *text;
};

// The pair calculateRating shows for a domain with a zero factor; the final empty pair covers a
// value outside the four enumerators.
MissingFactorMessage missingFactorMessage(Domain domain)
{
    switch (domain) {
    case Domain::Caries:
        return {"Caries RAG Score not found", "Please select whether caries is present and caries Patient factor"};
    case Domain::ToothSurfaceLoss:
        return {"TSL RAG Score not found", "Please select Tooth Surface Loss and Patient factor for Tooth Surface Loss "};
    case Domain::Perio:
        return {"Perio Patient factor missing", "Please select a perio Patient Factor"};
    case Domain::SoftTissue:
        return {"Soft Tissue Patient factor missing", "Please select a Soft Tissue Patient Factor"};
    }
    return {"", ""};
}

// getHicaries: the largest caries value of the assessment's finding rows.
int cariesFactor(db::Database &db, int assessmentId)
{
    // Rows whose caripres holds no "+" add 0, so an assessment with no findings has caries factor
    // 0 and goes unrated.
    int highest = 0;
    for (const db::Row row : db.query(u"SELECT `caripres` FROM `ToothSurfOHA` WHERE `DummyIndex` = ? "
                                      u"AND `TreatmentCode` = ?",
                                      {assessmentId, FindingCode}))
        highest = std::max(highest, cariesValue(row.text(u"caripres")));
    return highest;
}

// The clinical and patient factors of a domain; nullopt when the domain is
// not rated at this age.
std::optional<DomainRating> factorsOf(db::Database &db, const Assessment &a, Domain domain, int age)
{
    DomainRating rating;
    rating.domain = domain;
    switch (domain) {
    case Domain::Caries:
        // A caries factor of 4 forces patient factor 8 and ignores the record's patfactor;
        // findings "2+4+" give cf 4, pf 8.
        rating.cf = cariesFactor(db, a.id);
        rating.pf = rating.cf == UntreatableCariesFactor ? UntreatableCariesPatientFactor
                                                         : a.number(QStringLiteral("patfactor"));
        break;
    case Domain::ToothSurfaceLoss:
        // Under age 8 the DomainRating keeps zero factors, and calculateRating neither prompts nor
        // rates it.
        if (age < ToothSurfaceLossFromAge)
            return std::nullopt;
        rating.cf = a.number(QStringLiteral("toosurlos"));
        rating.pf = a.number(QStringLiteral("tslpatfactor"));
        break;
    case Domain::Perio:
        rating.cf = perioClinicalFactor(a.sextants);
        rating.pf = a.number(QStringLiteral("periopatfactor"));
        break;
    case Domain::SoftTissue:
        rating.cf = a.number(QStringLiteral("softisass"));
        rating.pf = a.number(QStringLiteral("stpatfactor"));
        break;
    }
    return rating;
}

// updateOHAcode: the code once for the assessment.
void recordCareCode(db::Database &db, const Assessment &a, const QString &code)
{
    // Deleting first leaves one row per code and assessment, so a code that two domains give is
    // recorded once, at its latest insertion.
    db.exec(u"DELETE FROM `tbl_tmptstcode` WHERE `code` = ? AND `perioid` = ?", {code, a.id});
    db.exec(u"INSERT INTO `tbl_tmptstcode` (`perioid`, `patid`, `dentistid`, `code`) VALUES (?, ?, ?, ?)",
            {a.id, a.patient, db::SqlValue::idOrNull(a.careProvider), code});
}

QStringList recordedCareCodes(db::Database &db, int assessmentId)
{
    QStringList codes;
    // In id order, unlike careCodesOfAssessment, which sorts by code and drops repeats.
    for (const db::Row row : db.query(u"SELECT `code` FROM `tbl_tmptstcode` WHERE `perioid` = ? ORDER BY `id`",
                                      {assessmentId}))
        codes << row.text(u"code").trimmed();
    return codes;
}

// theTreatmentOHA: a code the course does not hold yet goes on as planned.
void planCareCodes(const practice::Services &services, int course, const QStringList &codes)
{
    // Only codes the course holds none of are added, one item each, so a rerun does not duplicate
    // codes that survived the "38" deletion.
    for (const QString &code : codes)
        if (chart::countOfCode(services.db, course, code) == 0)
            chart::addItemByCode(services, {course, code, {}, 1, false, {}, false});
}

db::SqlValue ratingValue(const RatingResult &result, Domain domain)
{
    return db::SqlValue::idOrNull(recordCodeOf(result.of(domain).rag));
}

db::SqlValue intervalValue(const std::optional<int> &interval)
{
    return interval ? db::SqlValue(*interval) : db::SqlValue(db::Null);
}

// updateRagInfo. An interval the calculation leaves open keeps the stored one.
void storeRatings(db::Database &db, int assessmentId, const RatingResult &result)
{
    // All four rating columns are overwritten, unrated ones included; only the two intervals fall
    // back to their stored values when the result leaves them nullopt.
    db.exec(u"UPDATE `tblPerio` SET `ragcar` = ?, `ragper` = ?, `ragts` = ?, `ragst` = ?, "
            u"`icmint` = COALESCE(?, `icmint`), `recint` = COALESCE(?, `recint`) WHERE `id` = ?",
            {ratingValue(result, Domain::Caries), ratingValue(result, Domain::Perio),
             ratingValue(result, Domain::ToothSurfaceLoss), ratingValue(result, Domain::SoftTissue),
             intervalValue(result.icReview), intervalValue(result.recall), assessmentId});
}

} // namespace

Rag ragFromTableCode(int rag)
{
    switch (rag) {
    case 1: return Rag::Green;
    case 2: return Rag::Amber;
    case 3: return Rag::Red;
    default: return Rag::None;
    }
}

// Example: a table row with rag 3 is Red, which recordCodeOf stores as 1, and ragFromRecordCode(1)
// reads back as Red.
Rag ragFromRecordCode(int rating)
{
    switch (rating) {
    case 1: return Rag::Red;
    case 2: return Rag::Amber;
    case 3: return Rag::Green;
    default: return Rag::None;
    }
}

int recordCodeOf(Rag rag)
{
    switch (rag) {
    case Rag::Red: return 1;
    case Rag::Amber: return 2;
    case Rag::Green: return 3;
    case Rag::None: return 0;
    }
    return 0;
}

QString ragText(Rag rag)
{
    switch (rag) {
    case Rag::Green: return QStringLiteral("Green");
    case Rag::Amber: return QStringLiteral("Amber");
    case Rag::Red: return QStringLiteral("Red");
    case Rag::None: return {};
    }
    return {};
}

Rag overallRating(const std::vector<Rag> &ratings)
{
    // Checks from worst down, so {Green, Amber} gives Amber and an empty list gives None.
    for (Rag worst : {Rag::Red, Rag::Amber, Rag::Green})
        if (std::find(ratings.begin(), ratings.end(), worst) != ratings.end())
            return worst;
    return Rag::None;
}

QString domainName(Domain domain)
{
    switch (domain) {
    case Domain::Caries: return QStringLiteral("caries");
    case Domain::ToothSurfaceLoss: return QStringLiteral("tsl");
    case Domain::Perio: return QStringLiteral("perio");
    case Domain::SoftTissue: return QStringLiteral("softtis");
    }
    return {};
}

QString ratingColumn(Domain domain)
{
    switch (domain) {
    case Domain::Caries: return QStringLiteral("ragcar");
    case Domain::ToothSurfaceLoss: return QStringLiteral("ragts");
    case Domain::Perio: return QStringLiteral("ragper");
    case Domain::SoftTissue: return QStringLiteral("ragst");
    }
    return {};
}

int cariesValue(QStringView caripres)
{
    int highest = 0;
    // Only the single digit just before each "+" counts: "12+" reads as 2 and "3+10+" as 3.
    // Starting at 1 skips the first character, which has nothing before it.
    for (qsizetype i = 1; i < caripres.size(); ++i)
        if (caripres[i] == CodeEnd && caripres[i - 1].isDigit())
            highest = std::max(highest, caripres[i - 1].digitValue());
    return highest;
}

int perioClinicalFactor(const chart::BpeScores &sextants)
{
    // Example: sextants 3,3,2,1,0,1 give threes 2 and two true, so 2; three sextants of 3 give 3;
    // one "4" returns 3 at once.
    int threes = 0;
    bool two = false;
    for (const QString &sextant : sextants) {
        const QString score = sextant.trimmed();
        if (score == QLatin1String("4"))
            return 3;
        threes += score == QLatin1String("3") ? 1 : 0;
        two = two || score == QLatin1String("2");
    }
    if (threes > 2)
        return 3;
    // Two sextants of 3 rate as one does: more disease never rates lower.
    return two || threes > 0 ? 2 : 1;
}

bool ageRangeAdmits(QStringView agerange, int age)
{
    if (agerange.trimmed().isEmpty())
        return false;
    // Characters are counted in the untrimmed text, so leading spaces shift them. Example:
    // characters 4-5 "05" and digits "16" from character 7 admit ages 6 to 15; both bounds are
    // exclusive.
    const QStringView lower = agerange.mid(3, 2);
    if (agerange.size() > 2 && agerange[2] == QLatin1Char('<'))
        return age < leadingNumber(lower);
    QString upperDigits;
    for (QChar c : agerange.mid(6))
        if (c.isDigit())
            upperDigits += c;
    const int upper = upperDigits.isEmpty() ? OpenUpperAge : upperDigits.toInt();
    return leadingNumber(lower) < age && age < upper;
}

QStringList careCodesOf(const QString &dentaction)
{
    QStringList codes;
    // Parts that are only spaces are dropped and codes are trimmed, so "X1 + +Y2+" gives X1 and
    // Y2.
    for (const QString &part : dentaction.split(CodeEnd, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            codes << part.trimmed();
    return codes;
}

std::vector<RagRow> ratingTable(db::Database &db, Domain domain)
{
    std::vector<RagRow> rows;
    // Ordered by idx, then id, so rows that share an idx stay together.
    for (const db::Row row : db.query(u"SELECT * FROM `tbl_ragmat` WHERE `ragdomain` = ? ORDER BY `idx`, `id`",
                                      {domainName(domain)}))
        rows.push_back(ragRowFrom(row));
    return rows;
}

std::optional<RagRow> findRagRow(db::Database &db, Domain domain, int cf, int pf, int age)
{
    const db::ResultSet rows = db.query(
        u"SELECT `id`, `idx`, `ragdomain`, `agerange`, `cf`, `pf`, `pataction`, `dentaction`, `icm`, `ureview`, "
        u"`oreview`, `rag`, `thedatecreated` FROM `tbl_ragmat` WHERE `ragdomain` = ? AND `cf` = ? AND `pf` = ? "
        u"ORDER BY `id`",
        {domainName(domain), cf, pf});
    // Only caries rows are filtered by age; for other domains the first row by id wins, whatever
    // its agerange.
    for (const db::Row row : rows)
        if (domain != Domain::Caries || ageRangeAdmits(row.text(u"agerange"), age))
            return ragRowFrom(row);
    return std::nullopt;
}

void setDentistActions(db::Database &db, int idx, const QString &codes)
{
    // Every row with this idx gets the codes, whatever its domain.
    db.exec(u"UPDATE `tbl_ragmat` SET `dentaction` = ? WHERE `idx` = ?", {codes, idx});
}

void ReviewMinima::fold(const RagRow &row)
{
    // Values below 1 are ignored, so a row without an interval never lowers the minimum: oreview
    // 6, then 3, then 0 leaves 3.
    const auto lower = [](int &running, int value) {
        if (value >= 1 && value < running)
            running = value;
    };
    lower(icm, row.icm);
    lower(ureview, row.ureview);
    lower(oreview, row.oreview);
}

int shownInterval(int interval)
{
    return interval == NoInterval ? StandardInterval : interval;
}

int recallInterval(const ReviewMinima &minima, int age)
{
    return age >= AdultAge ? minima.oreview : minima.ureview;
}

const DomainRating &RatingResult::of(Domain domain) const
{
    // The domain's position in CalculationOrder indexes domains, which is filled in that order, so
    // Perio is index 2.
    return domains[size_t(std::find(CalculationOrder.begin(), CalculationOrder.end(), domain) - CalculationOrder.begin())];
}

RatingResult calculateRating(const practice::Services &services, int assessmentId)
{
    db::Database &db = services.db;
    const std::optional<Assessment> assessment = loadAssessment(db, assessmentId);
    if (!assessment)
        throw std::invalid_argument("no such assessment: " + std::to_string(assessmentId));
    const Assessment &a = *assessment;
    const int age = patientAgeOnCourse(db, a.course);
    chart::loadCourseFeeScale(services, a.course);

    RatingResult result;
    for (size_t i = 0; i < CalculationOrder.size(); ++i) {
        const Domain domain = CalculationOrder[i];
        result.domains[i].domain = domain;
        const std::optional<DomainRating> factors = factorsOf(db, a, domain, age);
        if (!factors)
            continue;
        result.domains[i] = *factors;
        // Each domain with a zero factor prompts once, before any write; the prompt does not stop
        // the calculation.
        if (factors->cf == 0 || factors->pf == 0) {
            const MissingFactorMessage message = missingFactorMessage(domain);
            services.prompter.inform(QString::fromLatin1(message.text), QString::fromLatin1(message.title));
        }
    }

    db::Transaction transaction(db);
    // The assessment's earlier care codes and every course item whose code starts "38" are cleared
    // first, so a rerun replaces the last result. The item deletion covers the whole course.
    db.exec(u"DELETE FROM `tbl_tmptstcode` WHERE `perioid` = ?", {a.id});
    db.exec(u"DELETE FROM `Treatment` WHERE `DummyIndex` = ? AND LEFT(`TreatmentCode`, 2) = '38'", {a.course});
    db.exec(u"DELETE FROM `TreatmentNew` WHERE `DummyIndex` = ? AND LEFT(`TreatmentCode`, 2) = '38'", {a.course});
    ReviewMinima minima;
    std::vector<Rag> ratings;
    // Only domains with both factors and a matching row add a rating, intervals and care codes;
    // the rest stay None.
    for (DomainRating &rating : result.domains) {
        if (rating.cf == 0 || rating.pf == 0)
            continue;
        rating.row = findRagRow(db, rating.domain, rating.cf, rating.pf, age);
        if (!rating.row)
            continue;
        rating.rag = ragFromTableCode(rating.row->rag);
        ratings.push_back(rating.rag);
        minima.fold(*rating.row);
        for (const QString &code : careCodesOf(rating.row->dentaction))
            recordCareCode(db, a, code);
    }
    result.careCodes = recordedCareCodes(db, a.id);
    planCareCodes(services, a.course, result.careCodes);
    // Example: for an adult, rows with oreview 6 and 12 give recall 6. When no row gives an
    // interval, the minimum stays 99, which is shown and stored as 12.
    const int recall = recallInterval(minima, age);
    if (recall >= 1)
        result.recall = shownInterval(recall);
    if (minima.icm > 0)
        result.icReview = shownInterval(minima.icm);
    result.overall = overallRating(ratings);
    storeRatings(db, a.id, result);
    transaction.commit();
    return result;
}

std::vector<CareCode> careCodesOfAssessment(db::Database &db, int assessmentId)
{
    std::vector<CareCode> codes;
    // DISTINCT gives each code once, in code order, before descriptions are looked up.
    for (const db::Row row : db.query(u"SELECT DISTINCT `code` FROM `tbl_tmptstcode` WHERE `perioid` = ? ORDER BY `code`",
                                      {assessmentId}))
        codes.push_back({row.text(u"code").trimmed(), {}});
    for (CareCode &code : codes)
        code.description = chart::shortCodeFor(db, code.code);
    return codes;
}

std::array<DomainRating, 4> ratedDomains(db::Database &db, int assessmentId)
{
    const std::optional<Assessment> assessment = loadAssessment(db, assessmentId);
    if (!assessment)
        throw std::invalid_argument("no such assessment: " + std::to_string(assessmentId));
    const int age = patientAgeOnCourse(db, assessment->course);
    // Unlike calculateRating, this shows no prompt and does not load the fee scale; an unrated
    // domain keeps zero factors and Rag::None.
    std::array<DomainRating, 4> rated;
    for (size_t i = 0; i < CalculationOrder.size(); ++i) {
        rated[i].domain = CalculationOrder[i];
        if (const std::optional<DomainRating> factors = factorsOf(db, *assessment, CalculationOrder[i], age))
            rated[i] = *factors;
        if (rated[i].cf != 0 && rated[i].pf != 0)
            rated[i].row = findRagRow(db, rated[i].domain, rated[i].cf, rated[i].pf, age);
        if (rated[i].row)
            rated[i].rag = ragFromTableCode(rated[i].row->rag);
    }
    return rated;
}

} // namespace kest::oha
