/*
 * Maps the claim-details screen onto a course's treatment items and dates. A fixed table of boxes
 * reads item quantities from TreatmentNew and writes changes back through the chart item routines,
 * then prices the band item from its band's fee. The item lists are read from Treatment and
 * filtered by section. Chosen chart positions become tooth numbers for the course's patient before
 * items are added or removed. Referral and assessment dates live on the Treatment Header row;
 * prepareClaimDetails belongs before editing and saveClaimDetails after it.
 */
#include "claims/ClaimDetails.h"

#include "chart/ChartIndex.h"
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "chart/TeethNotation.h"
#include "chart/ToothNotation.h"
#include "chart/TreatmentItems.h"
#include "claims/Charges.h"
#include "claims/ClinicalData.h"
#include "claims/ClinicalDataCodes.h"
#include "claims/ClinicalDataDerivation.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <algorithm>
#include <stdexcept>

namespace kest::claims {

namespace {

using enum DetailBoxKind;

// This SQL condition is pasted into every query here that should see ordinary items only.
const QString OrdinaryItems = chart::itemFilter(false);
const QString AestheticComponentCode = QStringLiteral("9015");
const QString IotnCode = QStringLiteral("9165");
// Any item type other than this text counts as private (Part7B).
const QString NhsType = QStringLiteral("0");
const QString BandCode = QStringLiteral("9150");

QString dateColumn(CourseDateKind kind)
{
    // The column is chosen from a fixed pair, so only these two texts are pasted into SQL.
    return kind == CourseDateKind::Referral ? QStringLiteral("`Referral Date`") : QStringLiteral("`Assessment Date`");
}

bool belongsTo(const chart::TreatmentItem &line, DetailSection section)
{
    // Clinical data codes are left out of every section, the charge-free one included.
    if (isClinicalDataCode(line.code))
        return false;
    switch (section) {
    case DetailSection::Part7A: return line.type == NhsType;
    case DetailSection::Part7B: return line.type != NhsType;
    case DetailSection::ChargeFree: return true;
    }
    // This line is reached only for a DetailSection value outside the three listed.
    return false;
}

// The band item carries the band's own fee and charge, not its quantity
// times the first band's.
void priceChosenBand(db::Database &db, int course, int band)
{
    // When no band fee is found, the items keep the price the item routines gave them.
    const std::optional<BandFee> fee = bandFee(db, band);
    if (!fee)
        return;
    // Both tables get the same values, and the full and plain columns get one value each, for
    // every ordinary 9150 item of the course.
    for (const char *table : {"Treatment", "TreatmentNew"})
        db.exec(QStringLiteral("UPDATE %1 SET `Dentist Fee` = ?, `Full Dentist Fee` = ?, `Patient Charges` = ?, "
                               "`Full Patient Charges` = ? WHERE DummyIndex = ? AND TreatmentCode = ? AND %2")
                    .arg(QLatin1String(table), OrdinaryItems),
                {fee->dentistFee, fee->dentistFee, fee->patientCharge, fee->patientCharge, course, BandCode});
}

} // namespace

const std::vector<DetailBox> &claimDetailBoxes()
{
    // This static table is built once; largest is the top value a box offers, and Tick boxes keep
    // the default of 1.
    static const std::vector<DetailBox> boxes{
        {QStringLiteral("0101"), QStringLiteral("Examination"), Tick},
        {QStringLiteral("0111"), QStringLiteral("Extensive examination"), Tick},
        {QStringLiteral("0121"), QStringLiteral("Full case assessment"), Tick},
        {QStringLiteral("0201"), QStringLiteral("Radiographs"), Quantity, 99},
        {QStringLiteral("1001"), QStringLiteral("Scale and polish"), Tick},
        {BandCode, QStringLiteral("Band"), Level, 3},
        {QStringLiteral("9161"), QStringLiteral("Treatment on referral"), Level, 3},
        {QStringLiteral("9164"), QStringLiteral("Incomplete treatment"), Tick},
        {IotnCode, QStringLiteral("IOTN"), Quantity, 5},
        {AestheticComponentCode, QStringLiteral("Aesthetic component"), Quantity, 10},
    };
    return boxes;
}

const DetailBox *findDetailBox(const QString &code)
{
    const auto &boxes = claimDetailBoxes();
    // The returned pointer stays valid for the program's life because the table is static.
    const auto it = std::find_if(boxes.begin(), boxes.end(), [&](const DetailBox &box) { return box.code == code; });
    return it == boxes.end() ? nullptr : &*it;
}

QString levelText(int level)
{
    // The level is padded with zeros to two digits, so 3 gives "03" and 12 gives "12".
    return QStringLiteral("%1").arg(level, 2, 10, QLatin1Char('0'));
}

std::map<QString, int> detailBoxValues(db::Database &db, int course)
{
    QStringList codes;
    // The course parameter comes first because its placeholder precedes the IN list, which gets
    // one placeholder per box code.
    db::Params params{course};
    for (const DetailBox &box : claimDetailBoxes()) {
        codes << QStringLiteral("?");
        params.push_back(box.code);
    }
    std::map<QString, int> values;
    for (const db::Row row : db.query(QStringLiteral("SELECT TreatmentCode, SUM(qty) AS quantity FROM TreatmentNew "
                                                     "WHERE DummyIndex = ? AND %1 AND TreatmentCode IN (%2) "
                                                     "GROUP BY TreatmentCode")
                                          .arg(OrdinaryItems, codes.join(QLatin1Char(','))),
                                      params))
        values[row.text(u"TreatmentCode")] = row.int32(u"quantity");
    return values;
}

bool setDetailBox(const practice::Services &services, int course, const QString &code, int value)
{
    const DetailBox *box = findDetailBox(code);
    // An unknown code throws before anything on the course is touched.
    if (!box)
        throw std::invalid_argument("not a claim details box: " + code.toStdString());
    db::Database &db = services.db;
    // Zero or a negative value removes the code outright, outside the transaction below.
    if (value <= 0) {
        chart::removeCode(db, course, code);
        return true;
    }
    // When the course holds several items of the code, only the first ordinary one by id is
    // changed.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT id FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = ? AND %1 ORDER BY id LIMIT 1")
            .arg(OrdinaryItems),
        {course, code});
    // The quantity change or addition and the band pricing commit together.
    db::Transaction transaction(db);
    bool stored = false;
    if (!rows.isEmpty()) {
        // A Tick box that already has its item needs no change and counts as stored; other kinds
        // set that item's quantity to value.
        stored = box->kind == Tick || chart::setItemQuantity(services, rows.first().int32(u"id"), QString::number(value));
    } else {
        chart::CodeEntry entry{course, code, {}, value, false, {}};
        entry.quantityTyped = box->kind != Tick;
        // Any result other than Added counts as refused.
        stored = chart::addItemByCode(services, entry) == chart::AddResult::Added;
    }
    // For the band box, value is the chosen band, and it is used to look up that band's fee.
    if (stored && code == BandCode)
        priceChosenBand(db, course, value);
    transaction.commit();
    return stored;
}

void warnWhenLeftEmpty(platform::Prompter &prompter, const QString &code)
{
    if (code == AestheticComponentCode)
        prompter.inform(QStringLiteral("A value is needed for Aesthetic Component"),
                        QStringLiteral("Additional data needed"));
    else if (code == IotnCode)
        prompter.inform(QStringLiteral("Please enter a value for IOTN"), QStringLiteral("Missing information"));
}

std::vector<chart::TreatmentItem> sectionItems(db::Database &db, int course, DetailSection section)
{
    std::vector<chart::TreatmentItem> lines =
        chart::courseItems(db, course, chart::ItemTable::Treatment, section == DetailSection::ChargeFree);
    std::erase_if(lines, [section](const chart::TreatmentItem &line) { return !belongsTo(line, section); });
    return lines;
}

QString toothNumberForCourse(db::Database &db, int course, const QString &designation)
{
    // When the course's facts are found, the patient's birth date and the course's creation date
    // decide the numbering; otherwise the designation is converted without them.
    const std::optional<CourseForData> facts = courseForData(db, course);
    return facts ? chart::itemToothNumber(designation, false, facts->dateOfBirth, facts->created)
                 : chart::toothNumberFromDesignation(designation, false);
}

chart::AddResult addCodeOnTeeth(const practice::Services &services, int course, const QString &code,
                                const QStringList &designations, bool freeItem)
{
    // With no tooth chosen, one item of quantity 1 is added without a tooth.
    if (designations.isEmpty())
        return chart::addItemByCode(services, {course, code, {}, 1, freeItem, {}});
    // The category is looked up once, on the trimmed code, before the loop.
    const bool takesNoTooth = chart::isNonToothCategory(chart::categoryFor(services.db, code.trimmed()));
    // result ends up holding the outcome of the last add tried.
    chart::AddResult result = chart::AddResult::Added;
    for (const QString &designation : designations) {
        result = chart::addItemByCode(
            services, {course, code, toothNumberForCourse(services.db, course, designation), 1, freeItem, {}});
        if (result != chart::AddResult::Added || takesNoTooth)
            break;
    }
    return result;
}

int removeTeethFromItem(const practice::Services &services, int course, const chart::TreatmentItem &line,
                        const QStringList &designations)
{
    int removed = 0;
    db::Transaction transaction(services.db);
    for (const QString &entry : line.teeth) {
        // The first two characters of a stored tooth entry are its number, which is turned back
        // into a designation to match against the chosen teeth.
        const QString number = entry.trimmed().left(2);
        if (designations.contains(chart::designationFromToothNumber(number)))
            removed += chart::removeItem(services, course, line.code, number);
    }
    transaction.commit();
    return removed;
}

QDate courseDate(db::Database &db, int course, CourseDateKind kind)
{
    const db::ResultSet rows =
        db.query(QStringLiteral("SELECT %1 AS chosen FROM `Treatment Header` WHERE id = ?").arg(dateColumn(kind)), {course});
    return rows.isEmpty() ? QDate() : rows.first().date(u"chosen");
}

void setCourseDate(db::Database &db, int course, CourseDateKind kind, const QDate &date)
{
    db.exec(QStringLiteral("UPDATE `Treatment Header` SET %1 = ? WHERE id = ?").arg(dateColumn(kind)),
            {db::SqlValue::dateOrNull(date), course});
}

bool deleteCourseDate(const practice::Services &services, int course, CourseDateKind kind)
{
    if (!courseDate(services.db, course, kind).isValid()) {
        services.prompter.inform(QStringLiteral("No Date present"));
        return false;
    }
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure you wish to delete Date")))
        return false;
    setCourseDate(services.db, course, kind, QDate());
    return true;
}

void prepareClaimDetails(const practice::Services &services, int course)
{
    chart::seedChartIndex(services.db);
    chart::loadCourseFeeScale(services, course);
}

void saveClaimDetails(const practice::Services &services, int course)
{
    db::Transaction transaction(services.db);
    // Tidying runs before deriving, so the derivation sees the tidied course.
    chart::tidyCourse(services.db, course);
    deriveClinicalData(services, course);
    transaction.commit();
}

} // namespace kest::claims
