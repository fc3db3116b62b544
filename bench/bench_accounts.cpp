// Figures for a patient's account on the embedded server (or a server, see
// BenchSupport.h), for an account of 5,000 postings over 50 courses:
//   the account window's reads (course sums, the postings, the totals),
//   adding one posting, a sundry line with its posting, and the statement
//   built and written as a PDF (3,000 postings in it: about 80 pages).
// Usage: bench_accounts (QT_QPA_PLATFORM=offscreen without a display).
#include "BenchSupport.h"
#include "accounts/Ledger.h"
#include "accounts/Statement.h"
#include "accounts/Sundries.h"
#include "practice/ui/PrintOut.h"

#include <QApplication>

using namespace kest;

namespace {

// The ids in use are Patient for the measured account, Patient + 1 for the statement's 3,000
// postings, Patient + 2 for the postings added while timing, and Patient + 3 for the sundry sale.
constexpr int Patient = 100;
constexpr int Postings = 5000;
constexpr int Courses = 50;
constexpr int StatementPostings = 3000;

// Each pass of the outer loop inserts a full Batch of 500 rows in one multi-row INSERT, so a count
// that is not a multiple of 500 is rounded up; 5,000 gives 10 statements and 3,000 gives 6.
void addPostings(db::Database &db, int patient, int count)
{
    constexpr int Batch = 500;
    for (int done = 0; done < count; done += Batch) {
        QString sql = QStringLiteral("INSERT INTO `Transaction` (AccountHolder, Ref, TypeRef, Item, Cinout, DCinout, "
                                     "`Date`, CostPool) VALUES ");
        db::Params values;
        for (int i = 0; i < Batch; ++i) {
            const int n = done + i;
            // Each row has six placeholders and two literals, so exactly six values must be
            // appended per row, in column order, for the parameter list to line up.
            sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, ?, ?, ?, ?, ?, CURDATE(), '1030')");
            // Ref and TypeRef cycle through 1..Courses, which spreads the postings over 50
            // courses: n = 0 goes to course 1, n = 49 to course 50 and n = 50 to course 1 again.
            // Cinout is -12345 - n units, and DCinout is +10000 only when n % 3 is 0, so n = 3
            // gives Cinout -12348 and DCinout 10000.
            values.insert(values.end(), {patient, 1 + n % Courses, 1 + n % Courses,
                                         QStringLiteral("Bench posting %1").arg(n), Money::fromUnits(-12345 - n),
                                         Money::fromUnits(n % 3 ? -10000 : 10000)});
        }
        db.exec(sql, values);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto practice = std::make_unique<bench::BenchPractice>();
    db::Database &db = *practice->db;
    // The payroll ids 100 and 101 match Patient and Patient + 1, the two accounts seeded with
    // postings below.
    db.exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Forenames`, `Surname`) VALUES "
            u"(1, 'Practice', 'Bench', 'Practice'), (100, 'Patient', 'Bench', 'Patient'), "
            u"(101, 'Patient', 'Statement', 'Patient')");
    addPostings(db, Patient, Postings);
    addPostings(db, Patient + 1, StatementPostings);
    std::printf("account of %d postings over %d courses\n", Postings, Courses);

    // Each read is timed 51 times on the same account of 5,000 postings; the run index that
    // measure passes is unused here.
    bench::report("course sums (grid 1)", bench::measure(51, [&](int) { accounts::courseBalances(db, Patient); }));
    bench::report("postings with an amount (grid 2)", bench::measure(51, [&](int) { accounts::postingsOf(db, Patient); }));
    bench::report("account totals", bench::measure(51, [&](int) { accounts::accountBalance(db, Patient); }));
    bench::report("course totals", bench::measure(51, [&](int) { accounts::courseBalance(db, Patient, 7); }));
    // Postings go to Patient + 2, so the measured account stays at 5,000 postings; the run index
    // makes each item text distinct.
    bench::report("add one posting", bench::measure(201, [&](int i) {
        accounts::Posting p;
        p.accountHolder = Patient + 2;
        p.item = QStringLiteral("Bench %1").arg(i);
        p.patient = Money::fromPence(-100);
        accounts::addPosting(db, p);
    }));
    // This row is inserted first so that sundryProducts has at least one product and front() is
    // valid.
    db.exec(u"INSERT INTO Products (`Product Name`, `English Name`, `Unit Price`, `group id`) "
            u"VALUES ('B', 'Bench brush', 3.5, 100100)");
    const accounts::Product brush = accounts::sundryProducts(db).front();
    // One sale is started once, and every timed run adds another line to it.
    const accounts::SundrySale sale = accounts::startSale(db, {Patient + 3, 0, 0, QDate::currentDate()});
    bench::report("sell a sundry line (line, total, posting)", bench::measure(201, [&](int) {
        accounts::addSundryLine(db, practice->prompter, sale, {brush, 1, Money(), {}}, QDateTime::currentDateTime());
    }));

    // The PDFs are written into this temporary folder, which is removed when it goes out of scope.
    QTemporaryDir out;
    bench::report("statement of 3,000 postings built", bench::measure(5, [&](int) {
        accounts::accountStatement(db, Patient + 1, QDate::currentDate(), QStringLiteral("\u00A3"));
    }));
    // The statement is built once more outside the timing, so the PDF figures below cover only the
    // writing.
    const practice::PrintDocument statement =
        accounts::accountStatement(db, Patient + 1, QDate::currentDate(), QStringLiteral("\u00A3"));
    bench::report("statement of 3,000 postings written as PDF", bench::measure(3, [&](int i) {
        // Each run writes its own file: s0.pdf, s1.pdf and s2.pdf.
        practice::savePdf(statement, out.filePath(QStringLiteral("s%1.pdf").arg(i)));
    }));

    // The practice and its connection are released before the embedded server is shut down.
    practice.reset();
    db::shutdownEmbeddedServer();
    return 0;
}
