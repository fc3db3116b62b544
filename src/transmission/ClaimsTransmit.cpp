/*
 * Reads the dentists who may send claims, compares a typed PIN with a dentist's stored one, and
 * starts the outside transmission program that the workstation's local settings choose. Both PINs
 * pass through pinText before comparing, so numeric PINs match whatever their leading zeros.
 * transmit checks `WebEDI` before `ClaimsTxFlg`. startOrTell names the required program file to
 * the user when the start fails.
 */
#include "transmission/ClaimsTransmit.h"

#include "core/NumberText.h"
#include "db/Database.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/WorkstationSettings.h"

namespace kest::transmission {

namespace {

// Each ClaimDentist keeps only this many characters of `Contract`.
constexpr int ContractShown = 14;
// A workstation flag counts as set only when its trimmed text equals this.
const QString On = QStringLiteral("1");

// Runs the workstation's local program named by `item`. When runLocalProgram answers false, the
// user is told which file was required.
void startOrTell(const practice::Services &services, const QString &item, const QString &programFile)
{
    if (services.workstation.runLocalProgram(item, {}, services.desktop))
        return;
    services.prompter.inform(QStringLiteral("External Claims Transmission program not found. Check that you have "
                                            "installed the support utilities. File required is '%1'").arg(programFile),
                             QStringLiteral("Program not found"));
}

} // namespace

std::vector<ClaimDentist> claimDentists(db::Database &db)
{
    std::vector<ClaimDentist> dentists;
    // CONCAT joins surname and forenames with two spaces, which is the shown form the list uses.
    for (const db::Row row : db.query(u"SELECT `Payroll ID`, CONCAT(Surname, '  ', Forenames) AS sur, `Contract`, "
                                      u"`Health Service Number`, `New Pin` FROM `Employee Data` WHERE `Type` = 'Dentist'"))
        dentists.push_back({row.int32(u"Payroll ID"), row.text(u"sur"), row.text(u"Contract").left(ContractShown),
                            row.text(u"Health Service Number"), row.text(u"New Pin")});
    return dentists;
}

QString pinText(const QString &pin)
{
    const QString trimmed = pin.trimmed();
    bool isNumber = false;
    // Worked example: " 0042" trims to "0042" and parses as 42, giving "42". "0" or "000" parse as
    // 0 and give "", the same as an empty PIN, which does not parse and stays "". "12a" does not
    // parse and is compared as "12a".
    const qint64 number = trimmed.toLongLong(&isNumber);
    if (!isNumber)
        return trimmed;
    return number == 0 ? QString() : QString::number(number);
}

bool checkPin(const practice::Services &services, const QString &typed, const ClaimDentist &dentist)
{
    // Both sides are normalised, so a stored "0042" accepts a typed "42". A dentist with no PIN
    // accepts an empty or all-zero entry.
    if (pinText(typed) == pinText(dentist.pin))
        return true;
    services.prompter.inform(QStringLiteral("PIN number is incorrect."), QStringLiteral("Authorised Claims Check Warning"),
                             platform::PromptIcon::Warning);
    return false;
}

void transmit(const practice::Services &services)
{
    const practice::WorkstationSettings &workstation = services.workstation;
    // `WebEDI` wins when both flags are "1". When neither is set, only a message is shown and no
    // program starts.
    if (workstation.getLocalText(QStringLiteral("WebEDI")).trimmed() == On)
        startOrTell(services, QStringLiteral("WebEDIFile"), QStringLiteral("WebEDI.exe"));
    else if (workstation.getLocalText(QStringLiteral("ClaimsTxFlg")).trimmed() == On)
        startOrTell(services, QStringLiteral("ClaimsTx"), QStringLiteral("ClaimsTx.exe"));
    else
        services.prompter.inform(QStringLiteral("Must open frmDialUp"));
}

} // namespace kest::transmission
