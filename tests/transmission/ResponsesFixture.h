#pragma once

#include "core/Money.h"
#include "db/Database.h"
#include "support/PracticeFixture.h"

#include <QDate>
#include <QStringList>
#include <memory>
#include <utility>

namespace kest::test {

// A practice with claims of its dentist, and response files written the way
// the payment authority writes them.
struct ResponsesFixture : PracticeFixture {
    static constexpr const char *DentistContract = "AB123456";

    ResponsesFixture()
    {
        db().exec(u"UPDATE `Employee Data` SET `Contract` = ? WHERE `Payroll ID` = ?", {DentistContract, Dentist});
    }

    // Back to the practice as it was made, for the next test of a class.
    void clear()
    {
        for (const char *table : {"Report", "Response", "ReceivedFile", "Claim Header", "ClaimBuild", "Transaction"})
            db().exec(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(QString::fromLatin1(table)));
        services->prompter.clear();
    }

    struct Claim {
        int number = 0;
        int status = 2;
        Money fee = Money::fromPence(4500);
        Money charge = Money::fromPence(2570);
        QDate accepted = QDate(2026, 10, 1);
        QString surname = QStringLiteral("Jones");
        int isVoid = 0;
        int dentist = Dentist;
        int patient = 1000;
        int course = 0;
    };

    void addClaim(const Claim &c)
    {
        db().exec(u"INSERT INTO `Claim Header` (`id`, `Claim id`, `Treatment HeaderIndex`, `Status`, `void`, "
                  u"`Dentist Fees`, `Patient Charges`, `Acceptance Date`, `PTitle`, `PSurname`, `PFirst Forename`, "
                  u"`Dentist Name`, `PatientNu`, `PatientIndex`, `FormType`, `Type`, `RPA`, `Treatment Datails`) "
                  u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Mrs', ?, 'Sian', ?, ?, ?, 'FP17', 'NHS', 0, -1)",
                  {c.number + 500, c.number, c.course ? c.course : c.number + 700, c.status, c.isVoid, c.fee, c.charge,
                   c.accepted, c.surname, c.dentist, c.patient, c.patient});
    }

    // The build that carried the claim.
    void addBuild(int claim, const QDate &built = QDate(2026, 11, 2), int buildNo = 1)
    {
        db().exec(u"INSERT INTO `ClaimBuild` (`ClaimNo`, `SerialNo`, `BuildDate`, `FileNo`, `DateSent`, `BuildNo`) "
                  u"VALUES (?, 1, ?, 57, ?, ?)",
                  {claim, built, built.addDays(1), buildNo});
    }

    int statusOf(int claim) { return int(db().scalarInteger(u"SELECT `Status` FROM `Claim Header` WHERE `Claim id` = ?", {claim})); }
    Money chargeReceivedOf(int claim)
    {
        return db().query(u"SELECT `Patient Charge Rcv` FROM `Claim Header` WHERE `Claim id` = ?", {claim}).first().money(u"Patient Charge Rcv");
    }
    qint64 count(QStringView table) { return db().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ") + table.toString()); }

    // An interchange of the authority dated 1 December 2026, reference 000321.
    static QByteArray interchange(const QStringList &segments, const QString &date = QStringLiteral("261201"))
    {
        return (QStringLiteral("UNB+UNOA:1+NHSBSA+12345+") + date + QStringLiteral(":0930+000321'")
                + segments.join(QString()) + QStringLiteral("UNZ+1+000321'"))
            .toLatin1();
    }
    // One schedule line: claim, fee and charge in pence, the line's text.
    static QString isp(const QString &claim, int fee, int charge, const QString &text = QStringLiteral("FP17 PAID"))
    {
        return QStringLiteral("ISP+%1+%2+%3+R1+R2+%4'").arg(claim).arg(fee).arg(charge).arg(text);
    }
};

// For a test that breaks the schema: a practice of its own in place of the
// class's shared one until the scope ends.
class ThrowAwayPractice {
public:
    explicit ThrowAwayPractice(std::unique_ptr<ResponsesFixture> &slot)
        : m_slot(slot), m_shared(std::exchange(slot, std::make_unique<ResponsesFixture>()))
    {
    }
    ~ThrowAwayPractice() { m_slot = std::move(m_shared); }
    ThrowAwayPractice(const ThrowAwayPractice &) = delete;
    ThrowAwayPractice &operator=(const ThrowAwayPractice &) = delete;

private:
    std::unique_ptr<ResponsesFixture> &m_slot;
    std::unique_ptr<ResponsesFixture> m_shared;
};

} // namespace kest::test
