// Figures for reading the payment authority's files on the embedded server (or
// a server, see BenchSupport.h):
//   the tokenizer's throughput on a schedule file of 10,000 service payment lines,
//   that file stored whole (10,000 `Report` rows, 10,000 claims paid), and
//   one small response file stored.
// Usage: bench_receive
#include "BenchSupport.h"
#include "transmission/ResponseFile.h"
#include "transmission/Segments.h"

#include <ctime>

using namespace kest;

namespace {

constexpr int ScheduleLines = 10000;

void addClaims(db::Database &db, int count)
{
    constexpr int Batch = 500;
    for (int done = 0; done < count; done += Batch) {
        QString sql = QStringLiteral("INSERT INTO `Claim Header` (`Claim id`, `Status`, `Patient Charges`, "
                                     "`Acceptance Date`, `PTitle`, `PSurname`, `PFirst Forename`, `Dentist Name`) VALUES ");
        db::Params values;
        for (int i = 0; i < Batch; ++i) {
            sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, 2, 25.70, CURDATE(), 'Mr', ?, 'Bench', 2)");
            values.insert(values.end(), {done + i + 1, QStringLiteral("Patient%1").arg(done + i + 1)});
        }
        db.exec(sql, values);
    }
}

// A schedule: the interchange header, one message of ISP lines, the trailers.
QByteArray scheduleFile(int lines, int reference, int fee = 4480, int firstClaim = 1)
{
    QByteArray file = "UNB+UNOA:1+NHSBSA+12345+261201:0930+" + QByteArray::number(reference) + "'UNH+1+DPBSCH:1+AB123456'"
                      "SDL+AB123456+0312'";
    for (int claim = firstClaim; claim < firstClaim + lines; ++claim)
        file += "ISP+" + QByteArray::number(claim).rightJustified(6, '0') + "+" + QByteArray::number(fee) + "+" + (claim % 7 ? "2570" : "2000")
                + "+R1+R2+FP17 PAID+BAND 1+PATIENT CHARGE TAKEN?+REMISSION+NONE'\r\n";
    return file + "UNT+" + QByteArray::number(lines + 3) + "+1'UNZ+1+" + QByteArray::number(reference) + "'";
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    auto practice = std::make_unique<bench::BenchPractice>();
    db::Database &db = *practice->db;
    addClaims(db, ScheduleLines);

    const QByteArray schedule = scheduleFile(ScheduleLines, 1);
    const QString text = QString::fromLatin1(schedule);
    const bench::Figures cut = bench::measure(21, [&](int) { transmission::splitSegments(text); });
    std::printf("schedule file of %d lines: %.2f MB\n", ScheduleLines, double(schedule.size()) / 1e6);
    bench::report("tokenizer: the schedule cut into segments", cut);
    std::printf("%-60s %8.1f MB/s\n", "tokenizer throughput (median)", double(schedule.size()) / 1e6 / (cut.median / 1e3));

    // Each sample stores a new file (another reference), paying the same claims again with another fee.
    // The statements run on this thread (embedded server): its processor time is the work itself,
    // whatever else the machine is doing.
    double cpuMs = 0;
    bench::report("schedule of 10,000 lines stored (one transaction)", bench::measure(7, [&](int i) {
        const double before = threadCpuMs();
        const auto stored = transmission::storeResponseFile(db, QStringLiteral("S%1.rcv").arg(i), scheduleFile(ScheduleLines, 100 + i, 4480 + i),
                                                            QDateTime::currentDateTime());
        if (stored.rows != ScheduleLines + 1 || stored.claimsPaid != ScheduleLines)
            qFatal("the schedule was not stored whole: %d rows, %d claims", stored.rows, stored.claimsPaid);
        cpuMs += threadCpuMs() - before;
    }));
    std::printf("%-60s %8.1f ms\n", "  processor time of this thread per schedule (mean)", cpuMs / 7);
    cpuMs = 0;
    bench::report("schedule of 10,000 lines for claims not on file (rows only)", bench::measure(7, [&](int i) {
        const double before = threadCpuMs();
        transmission::storeResponseFile(db, QStringLiteral("U%1.rcv").arg(i),
                                        scheduleFile(ScheduleLines, 200 + i, 4480, 500000), QDateTime::currentDateTime());
        cpuMs += threadCpuMs() - before;
    }));
    std::printf("%-60s %8.1f ms\n", "  processor time of this thread per schedule (mean)", cpuMs / 7);
    bench::report("small response file stored", bench::measure(51, [&](int i) {
        transmission::storeResponseFile(
            db, QStringLiteral("R%1.rcv").arg(i),
            "UNB+UNOA:1+NHSBSA+12345+261201:0930+" + QByteArray::number(5000 + i)
                + "'RSP+AB123456+000017+A1+0101'UCI+12345+A0DPB+057+1'BUL+Bulletin'UNZ+1+1'",
            QDateTime::currentDateTime());
    }));
    practice.reset();
    db::shutdownEmbeddedServer();
    return 0;
}
