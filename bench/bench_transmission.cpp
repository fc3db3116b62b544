// Figures for building a transmission on the embedded server (or a server, see
// BenchSupport.h): a dentist's 5,000 selected claims of three items each
// (a code alone, a code with a quantity, a code on two teeth) become the build
// list, the interchange file is written, read back and named, and the claims
// are marked sent. Each sample builds another dentist's claims.
// Usage: bench_transmission
#include "BenchSupport.h"
#include "transmission/ClaimBuild.h"

#include <QFileInfo>
#include <ctime>

using namespace kest;

namespace {

// Each sample builds the claims of one dentist, so Samples dentists are added, with payroll IDs
// counting up from FirstDentist, each with Claims claims.
constexpr int Claims = 5000;
constexpr int Samples = 5;
constexpr int Batch = 500;
constexpr int FirstDentist = 2;

void addClaims(db::Database &db, int dentist)
{
    // Each dentist gets its own range of claim ids: dentist 2 gets 1 to 5000 and dentist 3 gets
    // 5001 to 10000. Claims is a multiple of Batch (ten batches of 500), so the last batch ends
    // exactly at the top of the range.
    const int first = (dentist - FirstDentist) * Claims + 1;
    for (int done = 0; done < Claims; done += Batch) {
        QStringList claimRows;
        QStringList itemRows;
        db::Params claimValues;
        db::Params itemValues;
        for (int i = 0; i < Batch; ++i) {
            const int claim = first + done + i;
            // Five placeholders, in the order of the five values added below: claim id, treatment
            // header index (the same number), dentist, surname and observations.
            claimRows << QStringLiteral("(?, ?, 1, '1', ?, 'AB123456', 'Mrs', ?, 'Ann Marie', '1 High Street', 'Leeds', "
                                        "'LS1 1AA', '1960-02-03', 'F', '4857773456', 'X', '2024-06-03', '2024-06-03', "
                                        "'2024-06-20', 'FP17B', -1, 25.80, 60, ?)");
            claimValues.insert(claimValues.end(), {claim, claim, dentist, QStringLiteral("O'Neil-%1").arg(claim),
                                                   QStringLiteral("Observations of claim %1").arg(claim)});
            // Three items per claim, tied to it through DummyIndex: a code alone, the same kind of
            // row with a quantity of 2, and a code on the teeth UR6 and LL6.
            itemRows << QStringLiteral("(?, '0101', '0', 1, 0, '2024-06-03', NULL, NULL)")
                     << QStringLiteral("(?, '0201', '0', 2, 0, '2024-06-03', NULL, NULL)")
                     << QStringLiteral("(?, '1421', '0', 1, 0, '2024-06-03', '16X', '36X')");
            itemValues.insert(itemValues.end(), {claim, claim, claim});
        }
        // One statement per batch inserts 500 claims, and the next inserts their 1,500 items.
        db.exec(QStringLiteral("INSERT INTO `Claim Header` (`Claim id`, `Treatment HeaderIndex`, `Status`, `version no`, "
                               "`Dentist Name`, `Contract Number`, PTitle, PSurname, `PFirst Forename`, `PAddress 1`, "
                               "PTown, PPostcode, PDOB, PSex, `PNHS Number`, `Initial Registration`, `Acceptance Date`, "
                               "`Examination Date`, `Completion Date`, FormUsed, `Treatment Datails`, "
                               "`Patient Charges`, `Dentist Fees`, Observations) VALUES ")
                    + claimRows.join(QStringLiteral(", ")),
                claimValues);
        db.exec(QStringLiteral("INSERT INTO `Treatment` (DummyIndex, TreatmentCode, Type, qty, FreeBees, DateCreated, "
                               "UR6, LL6) VALUES ")
                    + itemRows.join(QStringLiteral(", ")),
                itemValues);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    auto practice = std::make_unique<bench::BenchPractice>();
    db::Database &db = *practice->db;
    // The fee scale table has the columns of FeeScales and holds only the three item codes the
    // claims use, each with its category.
    db.exec(u"CREATE TABLE `FeeScales2024` LIKE `FeeScales`");
    db.exec(u"INSERT INTO `FeeScales2024` (`Code`, `Type`, `Cat Code`) VALUES ('0101', '0', 'A'), ('0201', '0', 'B'), "
            u"('1421', '0', 'E')");
    for (int dentist = FirstDentist; dentist < FirstDentist + Samples; ++dentist) {
        db.exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `New Pin`) VALUES (?, 'Dentist', ?, '42')",
                {dentist, QStringLiteral("Dentist %1").arg(dentist)});
        addClaims(db, dentist);
    }
    const QString folder = practice->folder.filePath(QStringLiteral("transmission"));
    QDir().mkpath(folder);
    // The folder the interchange file is written to and the practice's site number, both kept as
    // workstation settings.
    practice->workstation.putLocalSetting(QStringLiteral("FilePathTxTransmission"), folder, std::nullopt);
    practice->workstation.putLocalSetting(QStringLiteral("Practice SiteNo"), QStringLiteral("12345"), std::nullopt);
    std::printf("%d selected claims of 3 items each per build\n", Claims);

    // Incremented in each sample, so sample k builds dentist 2 + k, whose claims were added above.
    int dentist = FirstDentist;
    transmission::BuildResult last;
    // std::clock counts the processor time of the whole process, the embedded server included.
    const std::clock_t cpuBefore = std::clock();
    bench::report("build, write, read back and mark 5,000 claims", bench::measure(Samples, [&](int) {
        last = transmission::buildClaimsSend(practice->services, dentist++);
    }));
    // Processor time of the program and its embedded server, which a busy machine does not inflate.
    std::printf("processor time per build: %.0f ms\n",
                1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC / Samples);
    std::printf("last file: %d claims, %lld bytes\n", last.claims, QFileInfo(last.fileName).size());
    // The practice and its database go first, then the embedded server is shut down.
    practice.reset();
    db::shutdownEmbeddedServer();
    // Exits with 1 unless the last build succeeded and took all 5,000 claims.
    return last.built && last.claims == Claims ? 0 : 1;
}
