#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>

namespace kest::db { class Database; }

// The payment authority's response and schedule files: every line stored in
// `Report`, the response codes kept in `Response`, the amounts paid written
// onto the claims they pay.
namespace kest::transmission {

// A schedule pays claims accepted this year or in the years just before it;
// older claims are long settled, and their lines are stored in `Report` only.
inline constexpr int PayableYearsBack = 2;

// `Report`.`Type` of the stored lines.
inline const QString BulletinType = QStringLiteral("BUL");
inline const QString ServicePaymentType = QStringLiteral("ISP");
inline const QString AcknowledgementType = QStringLiteral("UCI");
inline const QString ResponseType = QStringLiteral("RSP");
inline const QString PaymentScheduleType = QStringLiteral("SDL");

// Lines that name no contract are for every dentist of the practice.
inline const QString AnyContract = QStringLiteral("0");

// A file whose content is not a response interchange; nothing of it is stored.
class ResponseFileError : public std::exception {
public:
    explicit ResponseFileError(QString reason) : m_reason(std::move(reason)), m_what(m_reason.toUtf8()) {}
    const QString &reason() const { return m_reason; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_reason;
    QByteArray m_what;
};

struct StoredFile {
    bool alreadyStored = false; // the same content was stored before: nothing added
    int rows = 0;               // `Report` rows added
    int claimsPaid = 0;         // claims whose amounts received or status changed
};

// Stores one received file's content in one transaction: all of it or nothing.
// Throws ResponseFileError for content that is not an interchange, db::DbError
// when the database fails.
StoredFile storeResponseFile(db::Database &db, const QString &fileName, const QByteArray &content,
                             const QDateTime &now);

// The wording of a response code; "" when the code has none.
QString responseText(db::Database &db, const QString &code);
// The wording with its "<" markers (a "<", up to and including a closing ">"
// when one follows) replaced by the values, in order; markers beyond the
// values stay as they are.
QString fillMarkers(const QString &wording, const QStringList &values);

// "Mrs  Jones Siân": title, two spaces, surname and forename of the claim's
// patient; "" when there is no such claim.
QString claimPatientName(db::Database &db, int claim);

// A claim number as the files and `Report` write it ("001234", "1,234"): 0
// when it is not a number.
int claimNumberOf(const QString &text);

// The interchange date "yymmdd" as a date (years 2000-2099); null when it is not one.
QDate interchangeDate(const QString &yymmdd);

} // namespace kest::transmission
