/*
 * Sets up a practice database that claim builds can run against. The constructor gives the fixture
 * dentist a pin, contract and protection number, and adds a second dentist. It creates a 2023 fee
 * table with three codes, sets the interchange file counter to 57, and writes the workstation
 * settings a build reads. Tests then add claims with addClaim and their treatment rows with
 * addExampleItems, linked by the course number. The file and status helpers read back what a build
 * left.
 */
#pragma once

#include "practice/PracticeSettings.h"
#include "support/PracticeFixture.h"

#include <QDir>
#include <QTemporaryDir>

namespace kest::test {

// A practice with two dentists, a fee year, a transmission folder and the
// workstation settings a build reads; claims and their items are added by the test.
struct BuildFixture : PracticeFixture {
    // Payroll id of the second dentist, used to check that a build takes only its own dentist's
    // claims.
    static constexpr int OtherDentist = 3;
    // Base of the course numbers: claim 1234 gets course 1734, which is both its header's
    // `Treatment HeaderIndex` and its treatment rows' DummyIndex.
    static constexpr int FirstCourse = 500;
    QTemporaryDir transmission;

    BuildFixture()
    {
        db().exec(u"UPDATE `Employee Data` SET `New Pin` = '4321', `Contract` = 'K-991', "
                  u"`Medical Protection Number` = 'MP77' WHERE `Payroll ID` = ?",
                  {Dentist});
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `New Pin`) "
                  u"VALUES (?, 'Dentist', 'Mr', 'Owen', 'Price', '42')",
                  {OtherDentist});
        db().exec(u"CREATE TABLE `FeeScales2023` LIKE `FeeScales`");
        db().exec(u"INSERT INTO `FeeScales2023` (`Code`, `Type`, `Cat Code`, `ScaleCode`) VALUES "
                  u"('0101', '0', 'A', ''), ('3000', '0', 'E', ''), ('1401', '0', 'B', '')");
        // The next file number, 57, which is why a first build writes A0DPB057.snd and its UNB and
        // UNZ carry 000057.
        practice::setGlobalText(db(), QStringLiteral("A0DPBx"), QStringLiteral("Next interchange file number"), 57);
        auto &workstation = services->workstation;
        // The trailing '/' stands as part of the folder setting.
        workstation.putLocalSetting(QStringLiteral("FilePathTxTransmission"), transmission.path() + u'/', std::nullopt);
        workstation.putLocalSetting(QStringLiteral("Practice SiteNo"), QStringLiteral("12345"), std::nullopt);
        workstation.putLocalSetting(QStringLiteral("RevisionLevel"), QStringLiteral("3"), std::nullopt);
        workstation.putLocalSetting(QStringLiteral("TxTestMode"), QStringLiteral("TEST"), std::nullopt);
        // The fixed clock that becomes the 240105:0930 stamp in the worked example's UNB.
        services->clock.set(QDateTime(QDate(2024, 1, 5), QTime(9, 30)));
    }

    // A claim of the worked example's patient; course = FirstCourse + claim number.
    void addClaim(qint64 claimNo, int dentist = Dentist, int status = 1, int isVoid = 0)
    {
        // Status 1 and void 0 by default, which are the values the build tests use for a claim
        // that is built. The patient's fee and charge columns carry 25.70 and 60.00.
        db().exec(u"INSERT INTO `Claim Header` (`Claim id`, `Treatment HeaderIndex`, `Status`, `void`, "
                  u"`ResubmissionCount`, `version no`, `Dentist Name`, `Contract Number`, PTitle, PSurname, "
                  u"`PFirst Forename`, `PAddress 1`, PTown, PCounty, PPostcode, PDOB, PSex, `PNHS Number`, "
                  u"`Initial Registration`, `Acceptance Date`, `Examination Date`, `Completion Date`, FormUsed, "
                  u"`Treatment Datails`, `Patient Charges`, `Dentist Fees`, RPA, CHT) "
                  u"VALUES (?, ?, ?, ?, 0, '2', ?, 'AB123456', 'Mr', 'Smith', 'John Paul', '1 High Street', 'Leeds', "
                  u"'West Yorks', 'LS1 1AA', '1970-03-12', 'M', '4857773456', 'X', '2023-11-02', '2023-11-02', "
                  u"'2023-11-30', 'FP17B', -1, 25.70, 60.00, 0, 0)",
                  {claimNo, course(claimNo), status, isVoid, dentist});
    }
    static int course(qint64 claimNo) { return FirstCourse + int(claimNo); }

    // The worked example's two items: 0101, and 3000 on UR6 and LL6.
    void addExampleItems(qint64 claimNo)
    {
        // The second row has quantity 2 with UR6 '16' and LL6 '36', which the worked example codes
        // as 3000::16:36.
        db().exec(u"INSERT INTO `Treatment` (DummyIndex, TreatmentCode, Type, qty, FreeBees, DateCreated, UR6, LL6) "
                  u"VALUES (?, '0101', '0', 1, 0, '2023-11-02', NULL, NULL), "
                  u"(?, '3000', '0', 2, 0, '2023-11-02', '16', '36')",
                  {course(claimNo), course(claimNo)});
    }

    qint64 statusOf(qint64 claimNo)
    {
        return db().scalarInteger(u"SELECT `Status` FROM `Claim Header` WHERE `Claim id` = ?", {claimNo});
    }
    // Only files, sorted by name, so leftover temporary files would also show up in the
    // comparisons.
    QStringList filesWritten() const { return QDir(transmission.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray fileText(const QString &name) const
    {
        QFile file(QDir(transmission.path()).filePath(name));
        // An empty array when the file is missing or cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace kest::test
