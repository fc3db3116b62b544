/*
 * Holds one FP17B Header row in memory as a ClaimForm: a map of column values plus the set of
 * columns changed since loading or saving. Setters go through assign, which marks a column changed
 * only on a real difference. acceptStored records a value already written without marking it.
 * Loading reads each column by its kind; saving writes only the changed columns, matched by
 * patient number, then marks the form saved. openClaimForm finds or makes the patient's form,
 * filling in patient, dentist and practice details before inserting it.
 */
#include "claims/ClaimForm.h"

#include "claims/Practitioners.h"
#include "core/DateText.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "practice/Regions.h"

#include <stdexcept>

namespace kest::claims {

namespace {

// value() returns this by reference for columns without an entry, so it must live at namespace
// scope.
const db::SqlValue NullValue{db::Null};
// isTicked trims before comparing, so " X " also counts as ticked.
const QString Ticked = QStringLiteral("X");
// An unticked FlagBlanks entry holds three spaces, not an empty text.
const QString ThreeBlanks = QStringLiteral("   ");

bool isEmptyText(const db::SqlValue &v)
{
    // A string of blanks is not empty here.
    return std::holds_alternative<std::monostate>(v.value())
        || (std::holds_alternative<QString>(v.value()) && std::get<QString>(v.value()).isEmpty());
}

// An empty text and a null are the same entry on the form.
bool sameEntry(FieldKind kind, const db::SqlValue &a, const db::SqlValue &b)
{
    // For Text and Flag kinds, null and "" are one entry, so setting "" on a null column marks
    // nothing; Number, Date and Money compare strictly.
    if (kind != FieldKind::Number && kind != FieldKind::Date && kind != FieldKind::Money
        && isEmptyText(a) && isEmptyText(b))
        return true;
    return a.value() == b.value();
}

db::SqlValue readColumn(const db::Row &row, const FormColumn &column)
{
    // A column missing from the row, or null in it, reads as null.
    if (!row.has(column.name) || row.isNull(column.name))
        return db::Null;
    switch (column.kind) {
    case FieldKind::Number: return row.integer(column.name);
    case FieldKind::Date: return db::SqlValue::dateOrNull(row.date(column.name));
    case FieldKind::Money: return row.money(column.name);
    case FieldKind::Text:
    case FieldKind::Flag:
    case FieldKind::FlagBlanks: return row.text(column.name);
    }
    return db::Null;
}

QString joinedName(const db::Row &row)
{
    QStringList parts;
    // Blank parts are skipped, so a practice without a title reads "Forenames Surname" with one
    // space between.
    for (const char16_t *column : {u"Title", u"Forenames", u"Surname"})
        if (const QString part = row.text(column).trimmed(); !part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

void fillPractice(db::Database &db, ClaimForm &form)
{
    // The practice is the Employee Data row typed Practice with the lowest Payroll ID.
    const db::ResultSet rows = db.query(QStringLiteral(
        "SELECT * FROM `Employee Data` WHERE `Type` = 'Practice' ORDER BY `Payroll ID` LIMIT 1"));
    // When no practice row exists, the practice entries are left as they were.
    if (rows.isEmpty())
        return;
    const db::Row practice = rows.first();
    form.setText(QStringLiteral("Practice Name"), joinedName(practice));
    form.setText(QStringLiteral("Address 1"), practice.text(u"Address1"));
    form.setText(QStringLiteral("Address 2"), practice.text(u"Address2"));
    form.setText(QStringLiteral("Address 3"), practice.text(u"Address3"));
    form.setText(QStringLiteral("Town"), practice.text(u"Town"));
    form.setText(QStringLiteral("County"), practice.text(u"County"));
    form.setText(QStringLiteral("Postcode"), practice.text(u"Post Code"));
}

int insertForm(db::Database &db, const ClaimForm &form)
{
    QStringList columns, marks;
    db::Params params;
    // Only the changed columns are inserted, so every other column takes the table's default.
    for (const QString &column : form.changedColumns()) {
        columns << db::quoteIdentifier(column);
        marks << QStringLiteral("?");
        params.push_back(form.value(column));
    }
    db.exec(QStringLiteral("INSERT INTO `FP17B Header` (%1) VALUES (%2)").arg(columns.join(u", "), marks.join(u", ")),
            params);
    return int(db.lastInsertId());
}

} // namespace

ClaimForm ClaimForm::fromRow(const db::Row &row)
{
    ClaimForm form;
    // The id is kept apart from the map; every form column gets an entry, null when the row lacks
    // it.
    form.m_id = row.int32(u"id");
    for (const FormColumn &column : claimFormColumns())
        form.m_values.insert_or_assign(column.name, readColumn(row, column));
    return form;
}

const db::SqlValue &ClaimForm::value(const QString &column) const
{
    kindOf(column); // refuses names that are not columns of the form
    const auto found = m_values.find(column);
    // A known column without an entry reads as null.
    return found == m_values.end() ? NullValue : found->second;
}

bool ClaimForm::isNull(const QString &column) const
{
    return std::holds_alternative<std::monostate>(value(column).value());
}

QString ClaimForm::text(const QString &column) const
{
    const auto &v = value(column).value();
    // A number reads as its decimal text; dates and money give an empty text.
    if (const auto *s = std::get_if<QString>(&v))
        return *s;
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    return {};
}

qint64 ClaimForm::number(const QString &column) const
{
    const auto *n = std::get_if<qint64>(&value(column).value());
    // Anything other than a stored integer, null included, reads as 0; date() and money() likewise
    // fall back to an invalid date and Money().
    return n ? *n : 0;
}

QDate ClaimForm::date(const QString &column) const
{
    const auto *d = std::get_if<QDate>(&value(column).value());
    return d ? *d : QDate();
}

Money ClaimForm::money(const QString &column) const
{
    const auto *m = std::get_if<Money>(&value(column).value());
    return m ? *m : Money();
}

bool ClaimForm::isTicked(const QString &column) const
{
    return text(column).trimmed() == Ticked;
}

void ClaimForm::setText(const QString &column, const QString &text)
{
    assign(column, text);
}

void ClaimForm::setNumber(const QString &column, std::optional<qint64> number)
{
    // nullopt stores null, not 0.
    assign(column, number ? db::SqlValue(*number) : db::SqlValue(db::Null));
}

void ClaimForm::setDate(const QString &column, const QDate &date)
{
    assign(column, db::SqlValue::dateOrNull(date));
}

void ClaimForm::setMoney(const QString &column, std::optional<Money> amount)
{
    assign(column, amount ? db::SqlValue(*amount) : db::SqlValue(db::Null));
}

void ClaimForm::setTicked(const QString &column, bool ticked)
{
    const FieldKind kind = kindOf(column);
    // A non-tick kind throws, and the form is left unchanged.
    if (kind != FieldKind::Flag && kind != FieldKind::FlagBlanks)
        throw std::invalid_argument("not a tick entry: " + column.toStdString());
    // Unticking a null Flag entry stores "", which matches null, so nothing is marked changed.
    assign(column, ticked ? Ticked : (kind == FieldKind::FlagBlanks ? ThreeBlanks : QString()));
}

QStringList ClaimForm::changedColumns() const
{
    return QStringList(m_changed.begin(), m_changed.end());
}

void ClaimForm::acceptStored(const QString &column, db::SqlValue value)
{
    // The name is checked like value() does; a rejected name leaves both the map and the changed
    // set untouched.
    kindOf(column);
    m_values.insert_or_assign(column, std::move(value));
    // Once the column is unmarked, a later save skips it unless it is assigned again.
    m_changed.erase(column);
}

void ClaimForm::assign(const QString &column, db::SqlValue value)
{
    const FieldKind kind = kindOf(column);
    // For example, setText("PSex", "M") on a form already holding "M" leaves changedColumns empty.
    if (sameEntry(kind, this->value(column), value))
        return;
    m_values.insert_or_assign(column, std::move(value));
    m_changed.insert(column);
}

bool completionBeforeAcceptance(const ClaimForm &form)
{
    const QDate accepted = form.date(QStringLiteral("Acceptance Date"));
    const QDate completed = form.date(QStringLiteral("Completion Date"));
    // The result is false when either date is missing; equal dates do not count as before.
    return accepted.isValid() && completed.isValid() && completed < accepted;
}

QString patientName(const ClaimForm &form)
{
    QStringList parts;
    for (const char *column : {"PTitle", "PFirst Forename", "PSurname"})
        if (const QString part = form.text(QString::fromLatin1(column)).trimmed(); !part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char(' '));
}

std::optional<ClaimForm> loadClaimForm(db::Database &db, int patientNo)
{
    const db::ResultSet rows =
        db.query(QStringLiteral("select * from `FP17B Header` where PatientNu = ? ORDER BY id LIMIT 1"), {patientNo});
    if (rows.isEmpty())
        return std::nullopt;
    return ClaimForm::fromRow(rows.first());
}

std::optional<ClaimForm> loadClaimFormById(db::Database &db, int formId)
{
    const db::ResultSet rows = db.query(QStringLiteral("select * from `FP17B Header` where id = ?"), {formId});
    if (rows.isEmpty())
        return std::nullopt;
    return ClaimForm::fromRow(rows.first());
}

std::optional<ClaimForm> openClaimForm(db::Database &db, int patientNo, const QDate &today)
{
    // The common case of an existing form returns here without taking the lock.
    if (auto form = loadClaimForm(db, patientNo))
        return form;
    // The patient's row is locked while the form is made, so that two
    // workstations opening the same new patient make one form between them.
    db::Transaction transaction(db);
    const db::ResultSet patient = db.query(
        QStringLiteral("SELECT `TheDentist` FROM `Employee Data` WHERE `Payroll ID` = ? FOR UPDATE"), {patientNo});
    // For a patient that does not exist, nothing is made and the transaction is not committed.
    if (patient.isEmpty())
        return std::nullopt;
    // The form is looked for again under the lock, because another workstation may have made it
    // since the first look.
    if (auto form = loadClaimForm(db, patientNo)) {
        transaction.commit();
        return form;
    }
    ClaimForm form;
    // PatientNu and PatientIndex both take the patient number.
    form.setNumber(QStringLiteral("PatientNu"), patientNo);
    form.setNumber(QStringLiteral("PatientIndex"), patientNo);
    form.setDate(QStringLiteral("DateCreated"), today);
    fillPatientDetails(db, form);
    // When the dentist is not found, the dentist entries stay empty.
    if (const auto dentist = findPractitioner(db, patient.first().int32(u"TheDentist")))
        assignDentist(form, *dentist);
    fillPractice(db, form);
    const int id = insertForm(db, form);
    transaction.commit();
    // The form is reloaded by id, so the caller gets every column as stored.
    return loadClaimFormById(db, id);
}

bool fillPatientDetails(db::Database &db, ClaimForm &form)
{
    // The previous address comes from the row whose Payroll ID is the patient's Verify New Pin;
    // the left join still loads a patient that has none.
    const db::ResultSet rows = db.query(QStringLiteral(
        "SELECT p.*, a.`Address1` AS prevadrln1, a.`Address2` AS prevadrln2, a.`Address3` AS prevadrln3, "
        "a.`Town` AS prevadrln4, a.`County` AS prevadrln5, a.`Post Code` AS prevpc "
        "FROM `Employee Data` p LEFT JOIN `Employee Data` a ON a.`Payroll ID` = p.`Verify New Pin` "
        "WHERE p.`Payroll ID` = ?"), {form.patientNo()});
    if (rows.isEmpty())
        return false;
    const db::Row patient = rows.first();
    // Each patient column goes through the setter for its form column's kind, so only real
    // differences become changes.
    for (const PatientRecordColumn &column : patientRecordColumns()) {
        const QString &from = column.patientColumn;
        switch (kindOf(column.formColumn)) {
        case FieldKind::Date: form.setDate(column.formColumn, patient.date(from)); break;
        case FieldKind::Number:
            form.setNumber(column.formColumn,
                           patient.isNull(from) ? std::nullopt : std::optional<qint64>(patient.integer(from)));
            break;
        default: form.setText(column.formColumn, patient.text(from).trimmed());
        }
    }
    for (const QString &column : previousAddressColumns())
        form.setText(column, patient.text(column).trimmed());
    // Only the first letter is kept, upper-cased: "male" becomes "M", "female" becomes "F", and
    // anything else becomes empty.
    const QString sex = form.text(QStringLiteral("PSex")).left(1).toUpper();
    form.setText(QStringLiteral("PSex"), sex == QLatin1String("M") || sex == QLatin1String("F") ? sex : QString());
    return true;
}

void bringPatientDetailsUpToDate(db::Database &db, ClaimForm &form)
{
    // The form is saved only when the patient row was found; with nothing changed, that save still
    // writes the NI number.
    if (fillPatientDetails(db, form))
        saveClaimForm(db, form);
}

void saveClaimForm(db::Database &db, ClaimForm &form)
{
    // The header row is matched by patient number, not by form id.
    const QStringList changed = form.changedColumns();
    db::Transaction transaction(db);
    if (!changed.isEmpty()) {
        QStringList assignments;
        db::Params params;
        for (const QString &column : changed) {
            assignments << db::quoteIdentifier(column) + QStringLiteral(" = ?");
            params.push_back(form.value(column));
        }
        params.emplace_back(form.patientNo());
        db.exec(QStringLiteral("UPDATE `FP17B Header` SET %1 WHERE PatientNu = ?").arg(assignments.join(u", ")),
                params);
    }
    // The NI number is copied back to the patient on every save, whether or not it changed.
    db.exec(QStringLiteral("UPDATE `Employee Data` SET `national insurance no` = ? Where `payroll id` = ?"),
            {form.text(QStringLiteral("nino")), form.patientNo()});
    transaction.commit();
    // markSaved is reached only after the commit.
    form.markSaved();
}

void setFormKindOnOpening(ClaimForm &form, int region)
{
    // Only Northern Ireland sets a form kind; other regions leave FormUsed as it is.
    if (region == practice::region::NorthernIreland)
        form.setText(QStringLiteral("FormUsed"), QStringLiteral("FP17B"));
}

void markTreatmentDetailsShown(db::Database &db, ClaimForm &form)
{
    db.exec(QStringLiteral("UPDATE `FP17B Header` SET `FP17B Header`.`Treatment Datails` = -1 "
                           "WHERE `FP17B Header`.PatientNu = ?"),
            {form.patientNo()});
    // The flag is recorded as stored, so a later save does not write it again.
    form.acceptStored(QStringLiteral("Treatment Datails"), -1);
}

} // namespace kest::claims
