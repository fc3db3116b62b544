#pragma once

#include <QString>
#include <QUrl>

class QTime;

namespace kest::practice { struct Services; class WorkstationSettings; }

namespace kest::shell {


// The checks of the start-up sequence that run once the practice database is
// open, in the order the program calls them. A check that answers false has
// told the user whatever there is to tell and the program ends.
class StartUp {
public:
    StartUp(practice::Services &services, QString dataFolder);

    // Step 4: a workstation linked by a program older than 4.0 must be relinked.
    bool checkDatabaseVersion();
    // Step 5: the data folder and settings file must exist; the version is stamped.
    bool stampVersion();
    // Step 6: a practice without fees is offered the fee installer; No ends the program.
    bool checkFeesPresent();
    // Step 7: program and fee version checks against the vendor's download
    // server, when this workstation has one and may use the internet.
    bool runOnlineChecks();
    // Step 9: the workstation reaches a practice database.
    bool checkLink();

    // Step 10: whether the licence agreement must be shown (added as not agreed when missing).
    bool needsAgreement();
    QString agreementText();
    void acceptAgreement();

    // Step 11: the screen warning (and its treatment clean-up) and the settings file.
    void screenWarning();
    void ensureWorkstationFile();

    // Steps 12 to 14: tables the connection needs and the currency symbol.
    void prepareConnection();

private:
    QString fetch(const QString &path);
    void openDownload(const QString &installerItem, const QString &defaultPath);
    bool checkProgramVersion();
    bool checkFeeVersion();

    practice::Services &m_services;
    QString m_dataFolder;
};

// The orderly end of a run (the login window's Cancel, the menu's exit, the
// session ending): this workstation and its user leave the shared log. Unread
// popup messages are kept unless the user, asked, says otherwise. The caller
// then closes the connection and ends the program.
void runExitRoutine(practice::Services &services, bool askAboutMessages = true);

// The vendor's download server this workstation checks for updates; empty: none.
inline constexpr const char *DownloadBaseItem = "DownloadBase";
inline constexpr const char *FeeInstallerItem = "FeeInstaller";
inline constexpr const char *ProgramInstallerItem = "ProgramInstaller";
inline constexpr int OnlineCheckTimeoutMs = 2500;

// The address of a file on the download server: base + path + "?" (texts) or
// "#?" (installers) + the time as HHmmss, so that no cache serves an old copy.
// A path that is already a full address is used as it is.
QUrl downloadUrl(const QString &base, const QString &path, const QTime &time, bool installer);

} // namespace kest::shell
