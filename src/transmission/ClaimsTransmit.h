#pragma once

#include <QString>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The claims window's dentist: who may send and receive claims, the PIN
// that guards it, and the outside programs that carry the files.
namespace kest::transmission {

struct ClaimDentist {
    int payrollId = 0;
    QString shown;              // "Surname  Forenames"
    QString contract;           // the first 14 characters of `Contract`
    QString healthServiceNumber;
    QString pin;                // `New Pin`
};

// Every row of `Employee Data` whose `Type` is 'Dentist', in the database's order.
std::vector<ClaimDentist> claimDentists(db::Database &db);

// A PIN as it is compared: a number without leading zeros ("0042" and "42"
// give "42"); any other text as it stands.
QString pinText(const QString &pin);
// Whether the typed PIN is the dentist's; tells the user when it is not.
bool checkPin(const practice::Services &services, const QString &typed, const ClaimDentist &dentist);

// Starts the outside transmission program the workstation names (`WebEDI`
// "1": `WebEDIFile`, else with `ClaimsTxFlg` "1": `ClaimsTx`), telling the
// user when it cannot.
void transmit(const practice::Services &services);

} // namespace kest::transmission
