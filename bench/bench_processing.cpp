// Figures for the course screen's Process on the embedded server (or a server,
// see BenchSupport.h), in the demo practice with its open courses finished:
//   one Process of a new claim (the clinical data set, the checks, the claim
//   number, the course's money, the postings and the claim), and one of a
//   processed course sent again under its number.
// Usage: bench_processing (QT_QPA_PLATFORM=offscreen without a display).
#include "BenchSupport.h"
#include "accounts/CourseLedger.h"
#include "claims/ClaimForm.h"
#include "claims/CourseProcessing.h"

using namespace kest;

namespace {

struct FormCourse {
    int patient = 0;
    int course = 0;
};

// Every open NHS course of the demo that passes the checks, finished yesterday.
std::vector<FormCourse> finishOpenCourses(db::Database &db)
{
    db.exec(u"UPDATE `FP17B Header` f INNER JOIN `Treatment Header` t ON t.id = f.CurrentTmntHdrIndex "
            u"AND t.Processed = 0 SET f.`Completion Date` = DATE_SUB(CURDATE(), INTERVAL 1 DAY) "
            u"WHERE CHAR_LENGTH(f.PTitle) <= 4");
    std::vector<FormCourse> courses;
    for (const db::Row row : db.query(u"SELECT f.PatientNu, f.CurrentTmntHdrIndex FROM `FP17B Header` f "
                                      u"INNER JOIN `Treatment Header` t ON t.id = f.CurrentTmntHdrIndex "
                                      u"WHERE t.Processed = 0 AND f.`Completion Date` IS NOT NULL ORDER BY f.PatientNu"))
        courses.push_back({row.int32(u"PatientNu"), row.int32(u"CurrentTmntHdrIndex")});
    return courses;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    auto practice = std::make_unique<bench::BenchPractice>(bench::BenchPractice::Content::Demo, true);
    db::Database &db = *practice->db;
    practice->session.region = 1;
    accounts::CourseLedger ledger(db);
    const std::vector<FormCourse> courses = finishOpenCourses(db);
    std::printf("%zu open courses of the demo practice\n", courses.size());

    const auto processEach = [&](int i) {
        const FormCourse &c = courses[size_t(i)];
        claims::ClaimForm form = *claims::loadClaimForm(db, c.patient);
        if (!claims::processCourse(practice->services, ledger, form, c.course, {}).processed)
            std::fprintf(stderr, "patient %d: not processed\n", c.patient);
    };
    const int samples = int(courses.size());
    bench::report("one Process, a new claim", bench::measure(samples, processEach));
    bench::report("one Process, sent again under its number", bench::measure(samples, processEach));

    practice.reset();
    db::shutdownEmbeddedServer();
    return 0;
}
