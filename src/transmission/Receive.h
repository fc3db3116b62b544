#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kest::db { class Database; }
namespace kest::practice {
struct Services;
class WorkstationSettings;
}

namespace kest::transmission {

// Workstation settings of the receive side.
inline const QString ReceiveFolderSetting = QStringLiteral("FilePathRxTransmission");
inline const QString ReceiveArchiveSetting = QStringLiteral("FileArchiveRx");

inline const QString FilesReceivedTitle = QStringLiteral("Files received");

struct ReceiveFolders {
    QString incoming; // where the transmission program leaves files; empty for none
    QString working;  // where files are read from
    QString archive;  // where read files are kept
};

// The folders from the workstation's settings (a folder without a path is in
// the workstation's data folder); the working folder is edi/rcv in the data
// folder, the archive edi/archive there when the setting is empty.
ReceiveFolders receiveFolders(const practice::WorkstationSettings &workstation);

// The demo practice's response files, put where the workstation receives them
// (a file already there is left as it is).
void placeDemoResponseFiles(const practice::WorkstationSettings &workstation);

struct ReceiveResult {
    int received = 0;      // files stored by this run
    QStringList problems;  // one sentence per file left where it was, saying why
};

// Brings the incoming files into the working folder, stores every file there
// whose name ends in "rcv" (any case), each in one transaction, then keeps
// it in the archive and, once the archive copy is verified, deletes it. A file
// that cannot be read or stored stays where it is; a file stored before is
// never stored again.
ReceiveResult receiveFiles(db::Database &db, const ReceiveFolders &folders, const QDateTime &now);

// "No files were received" or "2 file(s) were successfully received".
QString receivedMessage(int received);

// The Receive of the claims window: runs it and tells the user.
void receive(practice::Services &services);

} // namespace kest::transmission
