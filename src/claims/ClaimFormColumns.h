#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kest::claims {

// How a column of the claim form is held and edited.
enum class FieldKind {
    Text,
    Flag,        // "X" when ticked, empty when not
    FlagBlanks,  // "X" when ticked, three blanks when not
    Number,
    Date,
    Money,
};

struct FormColumn {
    QString name;
    FieldKind kind;
};

// Every column of `FP17B Header` except its key `id`, in table order.
const std::vector<FormColumn> &claimFormColumns();
// The kind of a column of the list above; throws std::invalid_argument for any other name.
FieldKind kindOf(const QString &column);

// Form columns that come from the patient's own `Employee Data` row, as
// (form column, patient column): name, address, birth date, sex, numbers,
// contact and the claim details kept on the patient.
struct PatientRecordColumn {
    QString formColumn;
    QString patientColumn;
};
const std::vector<PatientRecordColumn> &patientRecordColumns();
// The form's lines of the patient's previous address: prevadrln1 to prevadrln5, prevpc.
const QStringList &previousAddressColumns();

// The columns a claim copies from its form, in the order of the snapshot statement.
const QStringList &snapshotClaimColumns();
// The form column a claim column is taken from: `Claim id` from `ClaimNo`,
// `Treatment HeaderIndex` from `CurrentTmntHdrIndex`, the rest from the same
// name. Empty for `version no`, which is the constant '1'.
QString formColumnOfClaimColumn(const QString &claimColumn);

} // namespace kest::claims
