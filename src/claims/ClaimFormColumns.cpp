/*
 * Builds the fixed descriptions of the claim form's columns, each held in a function-local static
 * that is made on first call and kept for the life of the program, so the returned references stay
 * valid. The ordered name-and-kind list is the single source for `kindOf`, which turns it into a
 * lookup by name. The patient record pairs and previous address lines tie form columns to the
 * patient's own record. The snapshot column list and `formColumnOfClaimColumn` work as a pair:
 * each claim column is resolved to the form column it is copied from.
 */
#include "claims/ClaimFormColumns.h"

#include <QHash>
#include <stdexcept>

namespace kest::claims {

namespace {

// The order of the `add` calls is the column order callers see, so a column can only be moved to
// another kind by splitting its group where it stands.
std::vector<FormColumn> makeColumns()
{
    using K = FieldKind;
    // Appends every name of one group with the same kind, converting each from Latin-1.
    const auto add = [](std::vector<FormColumn> &out, std::initializer_list<const char *> names, K kind) {
        for (const char *name : names)
            out.push_back({QString::fromLatin1(name), kind});
    };
    std::vector<FormColumn> c;
    add(c, {"PatientNu", "PatientIndex", "CurrentTmntHdrIndex", "ClaimNo"}, K::Number);
    add(c, {"DateCreated"}, K::Date);
    add(c, {"Type"}, K::Text);
    add(c, {"Dentist Name"}, K::Number);
    add(c, {"Dentist Title", "Dentist Forename", "Dentist Surname", "Contract Number", "Practice Name",
            "Address 1", "Address 2", "Address 3", "Town", "County", "Postcode",
            "PTitle", "PSurname", "PFirst Forename", "PPreviousSurname", "PAddress 1", "PAddress 2",
            "PAddress 3", "PTown", "PCounty", "PPostcode"}, K::Text);
    add(c, {"PDOB"}, K::Date);
    add(c, {"PSex", "PNHS Number", "nino", "EthnicGroup", "prevadrln1", "prevadrln2", "prevadrln3",
            "prevadrln4", "prevadrln5", "prevpc", "usofeng", "connuml", "connumm", "email", "tiprevis",
            "parguasur", "parguafn", "gpnam", "gpconnuml"}, K::Text);
    add(c, {"prevdentnu"}, K::Number);
    add(c, {"Initial Registration", "Re-Registration", "Other Dentist care", "Occasional Treatment",
            "Referral Treatment", "Part NHS"}, K::Flag);
    add(c, {"Acceptance Date", "Examination Date", "Completion Date"}, K::Date);
    add(c, {"Completion", "Incomplete Treatment", "Patient under18", "Aged 18FT Education"}, K::Flag);
    // These columns are FlagBlanks: unticked they hold three blanks instead of an empty value,
    // which is why they sit in their own groups between ordinary flags.
    add(c, {"Expectant mother", "Nursing mother", "Full remission AG2", "Partial remission AG3"}, K::FlagBlanks);
    add(c, {"IncomeSupport"}, K::Flag);
    add(c, {"WFamilyTaxCredit"}, K::FlagBlanks);
    add(c, {"DPersonTaxCredit", "JobSeekerAllowance", "PensionCredit", "IncomeEmpSupport", "universalcredit",
            "RemissionEvidence"}, K::Flag);
    add(c, {"RemissionCode"}, K::Number);
    add(c, {"ExemptionTxt"}, K::Text);
    add(c, {"TContCareAt18", "OrthoStudycasts", "Trauma", "Item41B", "Capitation"}, K::Flag);
    add(c, {"RPA"}, K::Number);
    add(c, {"Declaration"}, K::Flag);
    add(c, {"Observations", "Enclosures", "FormUsed", "FormType"}, K::Text);
    add(c, {"CUR", "CHT"}, K::Number);
    add(c, {"Patient Charges", "Dentist Fees", "Full Dentist Fee", "Full Patient Charges"}, K::Money);
    // `submission` holds small numbers such as 1 (being processed) and 2 (claim made) that the
    // claim records code tests and writes.
    add(c, {"Treatment Datails", "submission"}, K::Number);
    return c;
}

} // namespace

const std::vector<FormColumn> &claimFormColumns()
{
    // Made once on the first call; later calls answer the same vector.
    static const std::vector<FormColumn> columns = makeColumns();
    return columns;
}

FieldKind kindOf(const QString &column)
{
    // Built once from the ordered list; if a name appeared twice, QHash::insert would keep the
    // kind of its last occurrence.
    static const QHash<QString, FieldKind> kinds = [] {
        QHash<QString, FieldKind> byName;
        for (const FormColumn &c : claimFormColumns())
            byName.insert(c.name, c.kind);
        return byName;
    }();
    const auto found = kinds.constFind(column);
    // The lookup is case-sensitive, so "patientnu" throws just as an unknown name does, and the
    // name is put in the message.
    if (found == kinds.constEnd())
        throw std::invalid_argument("not a claim form column: " + column.toStdString());
    return *found;
}

const std::vector<PatientRecordColumn> &patientRecordColumns()
{
    // Pairs of (form column, patient column); most names differ, while a few such as "usofeng" are
    // the same on both sides.
    static const std::vector<PatientRecordColumn> columns{
        {"PTitle", "Title"}, {"PSurname", "Surname"}, {"PFirst Forename", "Forenames"},
        {"PPreviousSurname", "Previous Surname"}, {"PAddress 1", "Address1"}, {"PAddress 2", "Address2"},
        {"PAddress 3", "Address3"}, {"PTown", "Town"}, {"PCounty", "County"}, {"PPostcode", "Post Code"},
        {"PDOB", "Date of Birth"}, {"PSex", "Sex"}, {"PNHS Number", "Health Service Number"},
        {"nino", "National Insurance No"}, {"EthnicGroup", "Ethnic Group"}, {"usofeng", "usofeng"},
        {"connuml", "Telephone No"}, {"connumm", "Mobile No"}, {"email", "E-Mail"}, {"parguasur", "parguasur"},
        {"parguafn", "parguafn"}, {"gpnam", "Doctor Name"}, {"gpconnuml", "Doctor Telephone"},
        {"prevdentnu", "prevdentnu"}};
    return columns;
}

const QStringList &previousAddressColumns()
{
    static const QStringList columns{"prevadrln1", "prevadrln2", "prevadrln3", "prevadrln4", "prevadrln5", "prevpc"};
    return columns;
}

const QStringList &snapshotClaimColumns()
{
    // Order matters: these names become the INSERT target list, and the SELECT list is built in
    // step with them. Some entries ("id", "version no", "Claim id", "Treatment HeaderIndex") are
    // not form columns of the same name.
    static const QStringList columns{
        "id", "PatientIndex", "Dentist Name", "Dentist Forename", "Dentist Surname", "Dentist Title",
        "Practice Name", "Address 1", "Address 2", "Address 3", "Town", "County", "Postcode", "Contract Number",
        "PatientNu", "PNHS Number", "PSurname", "PFirst Forename", "PAddress 1", "PAddress 2", "PAddress 3",
        "PTown", "PCounty", "PPostcode", "PPreviousSurname", "PTitle", "PSex", "PDOB", "Initial Registration",
        "Re-Registration", "Other Dentist care", "Occasional Treatment", "Referral Treatment", "Part NHS",
        "Acceptance Date", "Completion Date", "Examination Date", "Completion", "Incomplete Treatment",
        "Patient Charges", "Dentist Fees", "Patient under18", "Full Dentist Fee", "Full Patient Charges",
        "Full remission AG2", "Partial remission AG3", "Expectant mother", "Nursing mother",
        "Aged 18FT Education", "IncomeSupport", "WFamilyTaxCredit", "DPersonTaxCredit", "JobSeekerAllowance",
        "RemissionEvidence", "TContCareAt18", "OrthoStudycasts", "Trauma", "Item41B", "DateCreated", "FormUsed",
        "Observations", "Enclosures", "Treatment Datails", "Declaration", "Capitation", "RPA", "RemissionCode",
        "version no", "submission", "FormType", "CUR", "CHT", "ExemptionTxt", "PensionCredit", "Claim id",
        "Treatment HeaderIndex", "EthnicGroup", "IncomeEmpSupport", "universalcredit", "prevadrln1",
        "prevadrln2", "prevadrln3", "prevadrln4", "prevadrln5", "prevpc", "usofeng", "connuml", "connumm",
        "email", "tiprevis", "parguasur", "parguafn", "gpnam", "gpconnuml", "prevdentnu", "nino"};
    return columns;
}

QString formColumnOfClaimColumn(const QString &claimColumn)
{
    // An empty answer tells callers to write the constant '1' instead of copying a form column.
    if (claimColumn == QLatin1String("version no"))
        return {};
    if (claimColumn == QLatin1String("Claim id"))
        return QStringLiteral("ClaimNo");
    if (claimColumn == QLatin1String("Treatment HeaderIndex"))
        return QStringLiteral("CurrentTmntHdrIndex");
    // All other names pass through unchanged, including "id", the form's key, which is not in the
    // form column list.
    return claimColumn;
}

} // namespace kest::claims
