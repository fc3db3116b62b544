/*
 * Runs the workstation program's start-up checks through the StartUp class, which holds the shared
 * services and the data folder. A check answers false when start-up should stop, usually after
 * sending the user to relink or opening an installer download. The online checks compare the
 * program and fee versions with text fetched from the download address, adding the current time to
 * each request. The licence, screen-warning and version steps keep their state in workstation
 * settings items. runExitRoutine logs the user out and clears their rows, and logs any error
 * instead of letting it stop the exit.
 */
#include "shell/StartUp.h"
#include "core/NumberText.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/Schema.h"
#include "db/TempTables.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/Prompter.h"
#include "shell/Login.h"
#include "shell/PracticeInstaller.h"
#include "practice/PracticeConnection.h"
#include "practice/PracticeSettings.h"
#include "shell/ProgramVersion.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/SiblingPrograms.h"
#include "practice/WorkstationSettings.h"

#include <QDir>
#include <QTime>
#include <cmath>

namespace kest::shell {

namespace {

const QString VersionItem = QStringLiteral("Version");
const QString TermsAgreedItem = QStringLiteral("TermsAgreed");
const QString VgaWarningItem = QStringLiteral("VGAWarning");

// Compares versions to four decimal places: 4.10001 and 4.10004 both round to 41000 and match,
// while 4.1 and 4.1001 give 41000 and 41001 and do not.
bool sameVersion(double a, double b)
{
    return std::llround(a * 10000) == std::llround(b * 10000);
}

bool isFullAddress(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

QUrl downloadUrl(const QString &base, const QString &path, const QTime &time, bool installer)
{
    // A full http or https path is used on its own; any other path is appended to base with no
    // separator added, so base must end with one.
    QString address = isFullAddress(path) ? path : base + path;
    // The time goes in as HHmmss, e.g. 14:05:09 gives ?140509; an installer address puts #? before
    // it, so the time falls in the fragment rather than the query.
    address += (installer ? QStringLiteral("#?") : QStringLiteral("?")) + time.toString(QStringLiteral("HHmmss"));
    return QUrl(address);
}

StartUp::StartUp(practice::Services &services, QString dataFolder) : m_services(services), m_dataFolder(std::move(dataFolder))
{
}

bool StartUp::checkDatabaseVersion()
{
    practice::WorkstationSettings &ws = m_services.workstation;
    // A workstation with no Version item passes; a stored version whose leading number is below
    // 4.0, e.g. 3.9, sends the user to relink and stops start-up.
    if (!ws.hasItem(VersionItem) || leadingNumber(ws.getLocalText(VersionItem)) >= 4.0)
        return true;
    practice::relinkToServer(ws, m_services.desktop, m_services.prompter, QStringLiteral("Version 4.x Check"));
    return false;
}

bool StartUp::stampVersion()
{
    practice::WorkstationSettings &ws = m_services.workstation;
    // A missing data folder or settings file sends the user to relink and stops start-up.
    if (!QDir(m_dataFolder).exists() || !ws.fileExists()) {
        practice::relinkToServer(ws, m_services.desktop, m_services.prompter);
        return false;
    }
    if (ws.hasItem(VersionItem))
        ws.putLocalSetting(VersionItem, programVersion(), ws.getLocalNumber(VersionItem, 0));
    return true;
}

bool StartUp::checkFeesPresent()
{
    // A recorded fees-version item means fees are installed; otherwise declining answers false,
    // and agreeing opens the fee installer and answers true.
    if (practice::globalItemExists(m_services.db, practice::FeesVersionItem))
        return true;
    if (!m_services.prompter.askYesNo(QStringLiteral("New Fees found. Do you wish to install them now?"),
                                      QStringLiteral("Fee Update required")))
        return false;
    openDownload(QString::fromLatin1(FeeInstallerItem), QStringLiteral("downloads/feescale.exe"));
    return true;
}

QString StartUp::fetch(const QString &path)
{
    const QString base = m_services.workstation.getLocalText(QString::fromLatin1(DownloadBaseItem));
    return m_services.http.get(downloadUrl(base, path, m_services.clock.now().time(), false), OnlineCheckTimeoutMs);
}

void StartUp::openDownload(const QString &installerItem, const QString &defaultPath)
{
    const practice::WorkstationSettings &ws = m_services.workstation;
    const QString base = ws.getLocalText(QString::fromLatin1(DownloadBaseItem));
    const QString set = ws.getLocalText(installerItem);
    // The workstation's own installer item overrides the default, so an empty item falls back to
    // the given path.
    const QString path = set.isEmpty() ? defaultPath : set;
    // Without a base, only a full address can be opened; otherwise the user is told and nothing
    // opens.
    if (base.isEmpty() && !isFullAddress(path)) {
        m_services.prompter.inform(
            QStringLiteral("The installer cannot be opened: this workstation has no download address (the "
                           "workstation setting %1).").arg(QString::fromLatin1(DownloadBaseItem)),
            QStringLiteral("Kest Dental"), platform::PromptIcon::Information);
        return;
    }
    m_services.desktop.openUrl(downloadUrl(base, path, m_services.clock.now().time(), true));
}

bool StartUp::runOnlineChecks()
{
    practice::WorkstationSettings &ws = m_services.workstation;
    // The online checks run only when the access setting is exactly 1 and a download base is set;
    // every other case passes at once.
    const bool allowed = ws.accessInternet() == 1;
    if (!allowed || ws.getLocalText(QString::fromLatin1(DownloadBaseItem)).isEmpty())
        return true;
    // The fee check runs only when the program check has not stopped start-up.
    return checkProgramVersion() && checkFeeVersion();
}

bool StartUp::checkProgramVersion()
{
    QString reply = fetch(QStringLiteral("downloads/kestversion2.txt"));
    // An empty reply counts as up to date.
    if (reply.isEmpty())
        return true;
    // A reply with no leading number is replaced by this program's own version, so it matches and
    // passes.
    if (leadingNumber(reply) == 0)
        reply = programVersion();
    if (sameVersion(leadingNumber(reply), leadingNumber(programVersion())))
        return true;
    // Declining the install lets start-up go on; accepting opens the installer and stops start-up.
    if (!m_services.prompter.askYesNo(QStringLiteral("New version found. Would you like to install new version now?"),
                                      QStringLiteral("Kest Dental Version ") + reply.trimmed()))
        return true;
    openDownload(QString::fromLatin1(ProgramInstallerItem), QStringLiteral("downloads/KestCustom2.exe"));
    return false;
}

bool StartUp::checkFeeVersion()
{
    practice::Session &session = m_services.session;
    // The fee version is read from the database first, so the session holds it even when the reply
    // is empty or matches.
    session.feesVersion = practice::getGlobalText(m_services.db, practice::FeesVersionItem);
    QString reply = fetch(QStringLiteral("downloads/the_Fee_version2.txt"));
    if (reply.isEmpty())
        return true;
    if (leadingNumber(reply) == 0)
        reply = session.feesVersion;
    if (sameVersion(leadingNumber(reply), leadingNumber(session.feesVersion)))
        return true;
    if (!m_services.prompter.askYesNo(QStringLiteral("New Dental fees found. Would you like to install new Fees now?"),
                                      QStringLiteral("Kest Dental Fees Version ") + reply.trimmed()))
        return true;
    // The offered version is stored in the session and the database before the installer opens, so
    // the next start-up compares against it.
    session.feesVersion = reply;
    practice::setFeesVersion(m_services.db, reply);
    openDownload(QString::fromLatin1(FeeInstallerItem), QStringLiteral("downloads/feescale.exe"));
    return false;
}

bool StartUp::checkLink()
{
    try {
        // A LIMIT 0 query only shows that the connection works and that tblTablesHeld exists; any
        // database error falls through to the relink.
        if (QDir(m_dataFolder).exists() && m_services.workstation.fileExists()) {
            m_services.db.query(u"SELECT * FROM tblTablesHeld LIMIT 0");
            return true;
        }
    } catch (const db::DbError &e) {
        m_services.log.write(QStringLiteral("link check"), e.message());
    }
    practice::relinkToServer(m_services.workstation, m_services.desktop, m_services.prompter);
    return false;
}

bool StartUp::needsAgreement()
{
    practice::WorkstationSettings &ws = m_services.workstation;
    // The first run writes the item with the number 0 and asks; a 0 keeps asking until
    // acceptAgreement stores 1.
    if (!ws.hasItem(TermsAgreedItem)) {
        ws.putLocalSetting(TermsAgreedItem, QStringLiteral("Licence agreement accepted on this workstation"), 0);
        return true;
    }
    return ws.getLocalNumber(TermsAgreedItem, 0) == 0;
}

QString StartUp::agreementText()
{
    // Returns the first note by id, or empty text when the table has none.
    return m_services.db.scalar(u"SELECT `Note` FROM `Copyright Agreement` ORDER BY id LIMIT 1").value_or(QString());
}

void StartUp::acceptAgreement()
{
    m_services.workstation.putLocalSetting(TermsAgreedItem, QStringLiteral("Licence agreement accepted on this workstation"), 1);
}

void StartUp::screenWarning()
{
    practice::WorkstationSettings &ws = m_services.workstation;
    // Once the user has chosen not to see the warning, neither the warning nor this clean-up runs
    // again.
    if (ws.getLocalNumber(VgaWarningItem, 0) != 0)
        return;
    try {
        // Items saved without a code, or with a stray quotation mark as their code.
        m_services.db.exec(u"DELETE FROM Treatment WHERE TreatmentCode IS NULL OR TreatmentCode = '\"'");
    } catch (const db::DbError &e) {
        m_services.log.write(QStringLiteral("treatment clean-up"), e.message());
    }
    const QString text = QStringLiteral(
        "The forms in this database were designed to fit on an SVGA or larger screen.  Although you can use them "
        "with the current video configuration, you may need to scroll to see all of the information.\n\n"
        "Don't show this message again?");
    // Answering yes to "don't show again" stores 1 in the item.
    if (m_services.prompter.askYesNo(text, QStringLiteral("Kest Dental")))
        ws.putLocalSetting(VgaWarningItem, QString(), 1);
}

void StartUp::ensureWorkstationFile()
{
    // The settings file is rebuilt from tblSysConfig_default only when it is missing; an existing
    // file is left as it is.
    if (!m_services.workstation.fileExists())
        createWorkstationSettings(m_services.db, m_services.workstation);
}

void StartUp::prepareConnection()
{
    db::Database &db = m_services.db;
    // The table is created only when tableExists reports it missing.
    if (!practice::tableExists(db, m_services.prompter, QStringLiteral("tblcourseestimatesprint2")))
        db.exec(u"CREATE TABLE IF NOT EXISTS `tblcourseestimatesprint2` ("
                u"`TreatmentCode` VARCHAR(10) NULL DEFAULT NULL, `DummyIndex` INT(11) NULL DEFAULT NULL, "
                u"`Patient Charges` DOUBLE NULL DEFAULT NULL, `Dentist Fee` DOUBLE NULL DEFAULT NULL, "
                u"`ShortCode` VARCHAR(250) NULL DEFAULT NULL, `Type` VARCHAR(50) NULL DEFAULT NULL, "
                u"`theTstCount` INT(11) NULL DEFAULT NULL, `ct` VARCHAR(255) NULL DEFAULT NULL, "
                u"`ct2` INT(11) NULL DEFAULT NULL, `Tooth` VARCHAR(255) NULL DEFAULT NULL, "
                u"`DenFees` VARCHAR(255) NULL DEFAULT NULL, `PatChg` VARCHAR(255) NULL DEFAULT NULL, "
                u"`Qty` VARCHAR(50) NULL DEFAULT NULL"
                u") COLLATE='latin1_swedish_ci' ENGINE=InnoDB");
    db::dropTemporary(db, db::TempTable::FeeScales);
    db::recreateCurrentPatientSelected(db);
    m_services.session.currencySymbol = practice::ensureCurrencySymbol(db);
}

void runExitRoutine(practice::Services &services, bool askAboutMessages)
{
    try {
        logOut(services, askAboutMessages);
        // Before anyone has logged in there is no user row to remove (and 0 is
        // the administrator's, who may be logged in elsewhere).
        if (!services.session.loginName.isEmpty())
            services.db.exec(u"DELETE FROM tblLogManager WHERE `PayRoll_ID` = ?", {services.session.userPayrollId});
        if (practice::tableExists(services.db, services.prompter, QStringLiteral("ApptSync_tbl")))
            services.db.exec(u"DELETE FROM ApptSync_tbl");
    } catch (const std::exception &e) {
        // Nothing stops the way out.
        services.log.write(QStringLiteral("exit"), QString::fromUtf8(e.what()));
    }
}

} // namespace kest::shell
