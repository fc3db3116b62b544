/*
 * Builds a demo practice's data: three login accounts, fee tables for every year the courses and
 * today fall in, and generated patients. Patients are drawn from fixed name, street and place
 * lists by a QRandomGenerator seeded by the caller, so the order of random calls fixes which
 * patients a seed gives. addDemoFeeYears copies the FeeScales and wFeeScales tables of DemoFeeYear
 * into each missing year and reads course dates, so it sees only the courses already stored.
 * addDemoPatients writes every patient inside one transaction, in multi-row inserts.
 */
#include "shell/DemoPractice.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "people/NhsNumber.h"
#include "practice/PracticeSettings.h"
#include "shell/Login.h"

#include <QDate>
#include <QRandomGenerator>
#include <algorithm>
#include <array>

namespace kest::shell {

namespace {

// The lists hold UTF-8 literals, and pick decodes them with fromUtf8, so accented names such as
// Siân reach the database intact.
constexpr std::array FemaleNames{"Olivia", "Amelia", "Isla", "Ava", "Mia", "Sophie", "Grace", "Emily", "Zoë",
                                  "Siân", "Chloé", "Freya", "Evie", "Poppy", "Ruby", "Margaret", "Susan",
                                  "Patricia", "Niamh", "Aoife", "Deborah", "Janet", "Eleanor", "Hannah"};
constexpr std::array MaleNames{"Oliver", "George", "Harry", "Noah", "Jack", "Leo", "Arthur", "Muhammad", "Oscar",
                                "Charlie", "James", "William", "Thomas", "Rhys", "Dylan", "Seán", "Eoin", "Peter",
                                "David", "John", "Robert", "Michael", "Rajesh", "Kwame"};
constexpr std::array Surnames{"Smith", "Jones", "Williams", "Taylor", "Brown", "Davies", "Evans", "Wilson",
                              "Thomas", "Johnson", "Roberts", "Robinson", "Thompson", "Wright", "Walker", "White",
                              "Edwards", "Hughes", "Green", "Hall", "Lewis", "Harris", "Clarke", "Patel",
                              "Jackson", "Wood", "Turner", "Martin", "Cooper", "Hill", "Ward", "Morris",
                              "O'Neil", "O'Brien", "O'Connor", "D'Arcy", "Smith-Jones", "Lloyd-Webber",
                              "Bowes-Lyon", "MacDonald", "McKenzie", "Ní Bhriain", "Müller", "Nowak", "Okafor",
                              "Khan", "Begum", "Singh", "Ahmed", "Chen", "Kowalski", "Fitzgerald", "Price"};
constexpr std::array Streets{"High Street", "Station Road", "Church Lane", "Victoria Road", "Green Lane",
                             "Manor Road", "Park Avenue", "Queen's Road", "King Street", "Mill Lane",
                             "St John's Close", "The Crescent", "Orchard Way", "Meadow View", "School Lane"};
// Each town carries its own county and postcode area, so one pick gives an address whose parts
// agree.
struct Place {
    const char *town;
    const char *county;
    const char *postcodeArea;
};
constexpr std::array<Place, 10> Places{{{"Leeds", "West Yorkshire", "LS"},
                                        {"York", "North Yorkshire", "YO"},
                                        {"Harrogate", "North Yorkshire", "HG"},
                                        {"Bradford", "West Yorkshire", "BD"},
                                        {"Cardiff", "South Glamorgan", "CF"},
                                        {"Swansea", "West Glamorgan", "SA"},
                                        {"Chester", "Cheshire", "CH"},
                                        {"Bath", "Somerset", "BA"},
                                        {"Norwich", "Norfolk", "NR"},
                                        {"Exeter", "Devon", "EX"}}};

// bounded(n) gives an index from 0 to n-1, so every entry of the list can be chosen.
template <typename List>
QString pick(QRandomGenerator &random, const List &list)
{
    return QString::fromUtf8(list[random.bounded(int(list.size()))]);
}

// A ten-digit NHS number whose last digit is its check digit.
QString nhsNumber(QRandomGenerator &random)
{
    // Nine random digits from 400000000 to 899999999; when nhsCheckDigit gives no digit for them,
    // the loop draws again until one does.
    for (;;) {
        const QString digits = QString::number(400000000 + random.bounded(500000000));
        if (const std::optional<int> check = people::nhsCheckDigit(digits))
            return digits + QString::number(*check);
    }
}

// Area, district 1 to 20, a space, one digit and two letters from the list, e.g. "LS" and district
// 7 give "LS7 " plus a digit and two letters.
QString postcode(QRandomGenerator &random, const char *area)
{
    static const QString letters = QStringLiteral("ABDEFGHJLNPQRSTUWXYZ");
    return QString::fromLatin1(area) + QString::number(1 + random.bounded(20)) + QLatin1Char(' ')
        + QString::number(random.bounded(10)) + letters[random.bounded(int(letters.size()))]
        + letters[random.bounded(int(letters.size()))];
}

// The fee year whose real fees the demo installs; the others are copies of it.
constexpr int DemoFeeYear = 2024;

// CREATE TABLE LIKE copies the source table's structure, the INSERT copies its rows, and the
// UPDATE then dates every copied row to the start of the new fee year.
void copyFeeYear(db::Database &db, const QString &scale, int year, const QDate &starts)
{
    // Both names are built from text, so they are quoted as identifiers before going into the SQL.
    const QString source = db::quoteIdentifier(scale + QString::number(DemoFeeYear));
    const QString table = db::quoteIdentifier(scale + QString::number(year));
    db.exec(QStringLiteral("CREATE TABLE %1 LIKE %2").arg(table, source));
    db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(table, source));
    db.exec(QStringLiteral("UPDATE %1 SET `Date` = ?").arg(table), {starts});
}

} // namespace

// The span runs from the year before the earliest course (or today, if earlier) to the year of the
// latest course (or today, if later). For example, courses from 2021 to 2023 seen in 2025 give
// 2020 to 2025. With no courses, COALESCE puts today in both ends, which gives last year and this
// year.
void addDemoFeeYears(db::Database &db)
{
    // A fee year begins in its calendar year (in the month FeeMonth names), so
    // a date falls in the fee year of its own calendar year or the one before.
    const db::ResultSet span = db.query(
        u"SELECT YEAR(LEAST(COALESCE(MIN(DateCreated), CURDATE()), CURDATE())) - 1 AS first, "
        u"YEAR(GREATEST(COALESCE(MAX(DateCreated), CURDATE()), CURDATE())) AS last FROM `Treatment Header`");
    // A FeeMonth outside 1 to 12 is pulled to the nearest end, so QDate always gets a valid month:
    // 0 becomes 1 and 13 becomes 12.
    const int feeMonth = std::clamp(int(practice::getGlobalNumber(db, QStringLiteral("FeeMonth"))), 1, 12);
    const int last = span.first().int32(u"last");
    // Existing tables, including those of DemoFeeYear itself, are left as they are; only missing
    // years are copied.
    for (int year = span.first().int32(u"first"); year <= last; ++year)
        for (const QString &scale : {QStringLiteral("FeeScales"), QStringLiteral("wFeeScales")})
            if (!db::tableExistsQuietly(db, scale + QString::number(year)))
                copyFeeYear(db, scale, year, QDate(year, feeMonth, 1));
    // The version names the last year of the span, e.g. "2025 (demo values)".
    practice::setFeesVersion(db, QStringLiteral("%1 (demo values)").arg(last));
}

void addDemoAccounts(db::Database &db)
{
    // addAccount refuses a name already in use, so a second run adds nothing. An account whose
    // employee has no Employee Data row is not added.
    for (const NewAccount &account : {NewAccount{QStringLiteral("ADMINISTRATOR"), QStringLiteral("admin"), 9, 0, false},
                                      NewAccount{QStringLiteral("reception"), QStringLiteral("reception"), 3, 5, true},
                                      NewAccount{QStringLiteral("dentist"), QStringLiteral("dentist"), 5, 2, true}})
        addAccount(db, account);
}

// Patients get the Payroll IDs first to first+count-1 reserved from the PatNo counter. Birth dates
// are counted back from today, so the same seed gives the same ages on a later day but different
// birth dates.
void addDemoPatients(db::Database &db, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    const QString insertHead = QStringLiteral(
        "INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Sex`, "
        "`Date of Birth`, `Address1`, `Address2`, `Town`, `County`, `Post Code`, `Country`, `Telephone No`, "
        "`Mobile No`, `Health Service Number`, `Contract`, `TheDentist`) VALUES ");
    const QString rowPlaceholders = QStringLiteral("(?, 'Patient', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'United Kingdom', ?, ?, ?, ?, ?)");
    constexpr int Batch = 500;
    const QDate today = QDate::currentDate();
    db::Transaction transaction(db);
    // The block is reserved inside the transaction, so the numbers and the rows that use them are
    // committed together by the single commit() below.
    const std::optional<qint64> first = practice::reserveGlobalCounterBlock(db, QStringLiteral("PatNo"), count);
    if (!first)
        throw std::runtime_error("the practice has no PatNo counter");
    // Rows go in batches of Batch per statement: for example, 1200 patients give inserts of 500,
    // 500 and 200 rows.
    for (int done = 0; done < count;) {
        const int n = std::min(Batch, count - done);
        QString sql = insertHead;
        db::Params params;
        // One row takes 16 values, one for each ? in rowPlaceholders.
        params.reserve(size_t(n) * 16);
        for (int i = 0; i < n; ++i) {
            const bool female = random.bounded(2) == 0;
            // Between 731 and 34674 days old, that is from two years to just under 95.
            const QDate born = today.addDays(-qint64(random.bounded(365 * 2 + 1, 365 * 95)));
            const Place &place = Places[random.bounded(int(Places.size()))];
            const bool child = born.daysTo(today) < 365 * 18;
            // Only adult females draw an extra random value, for Mrs or Ms; that draw is part of
            // the fixed sequence a seed gives.
            const QString title = child ? (female ? QStringLiteral("Miss") : QStringLiteral("Master"))
                                        : (female ? (random.bounded(2) ? QStringLiteral("Mrs") : QStringLiteral("Ms"))
                                                  : QStringLiteral("Mr"));
            sql += (i ? QStringLiteral(", ") : QString()) + rowPlaceholders;
            // The elements of a braced list are evaluated left to right, so the random calls
            // happen in this written order. Reordering them changes the patients a seed produces.
            params.insert(params.end(), {
                *first + done + i, title, female ? pick(random, FemaleNames) : pick(random, MaleNames),
                pick(random, Surnames), female ? QStringLiteral("F") : QStringLiteral("M"), born,
                QString::number(1 + random.bounded(180)) + QLatin1Char(' ') + pick(random, Streets),
                random.bounded(4) == 0 ? QStringLiteral("Flat ") + QString::number(1 + random.bounded(12)) : QString(),
                QString::fromUtf8(place.town), QString::fromUtf8(place.county), postcode(random, place.postcodeArea),
                QStringLiteral("01") + QString::number(100000000 + random.bounded(899999999)),
                QStringLiteral("07") + QString::number(700000000 + random.bounded(299999999)), nhsNumber(random),
                random.bounded(6) == 0 ? QStringLiteral("Denplan Essentials") : QStringLiteral("NHS"),
                random.bounded(3) == 0 ? 3 : 2});
        }
        db.exec(sql, params);
        done += n;
    }
    // All batches commit together, so a failure partway through commits no patients.
    transaction.commit();
}

} // namespace kest::shell
