#pragma once

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

class QTemporaryFile;

namespace kest::db { class Database; }
namespace kest::practice { class WorkstationSettings; }

// The interchange file on disk: written under a temporary name in its
// folder, read back and checked, and only then given its final name, which
// the transmission program looks for.
namespace kest::transmission {

// Why a build stopped, in words for the user.
class BuildFailure : public std::runtime_error {
public:
    explicit BuildFailure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

struct InterchangeMessageRecord {
    qint64 claimNo = 0;
    int segments = 0;
};

// What a build wrote: the text and, per message, its claim and segment count.
struct Interchange {
    qint64 reference = 0;
    QString text;
    std::vector<InterchangeMessageRecord> messages;
};

// A folder named by a workstation setting. A relative name lies inside the
// workstation's data folder (the demo practice's "transmission/") and is made
// when missing; an empty name gives "".
QString settingFolder(const practice::WorkstationSettings &workstation, const QString &item);

inline const QString TransmissionFolderSetting = QStringLiteral("FilePathTxTransmission");
// The folder a setting names; a failure naming the setting when it names no folder that exists.
QString existingSettingFolder(const practice::WorkstationSettings &workstation, const QString &item);
// The workstation's `FilePathTxTransmission`, as above.
QString transmissionFolder(const practice::WorkstationSettings &workstation);

// Reads an interchange back and checks it against what was built: its
// interchange reference, its messages' claim numbers and segment counts, and
// the number of messages. Throws BuildFailure naming the first difference.
void checkInterchange(const QString &text, const Interchange &built);

class PendingInterchangeFile {
public:
    PendingInterchangeFile(const QString &folder, const QString &fileName);
    ~PendingInterchangeFile();
    PendingInterchangeFile(const PendingInterchangeFile &) = delete;
    PendingInterchangeFile &operator=(const PendingInterchangeFile &) = delete;

    // Writes the text under the temporary name, puts it on the disk, closes
    // it, reads it back and checks it.
    void write(const Interchange &interchange);
    // Gives the file its final name (replacing a file of that name), once its
    // build has committed; a file already named by another workstation's
    // finishInterruptedBuilds counts. Should it fail, the temporary file stays
    // for the next build to name.
    void publish();
    QString finalPath() const { return m_finalPath; }

private:
    QString m_finalPath;
    std::unique_ptr<QTemporaryFile> m_file;
};

// A build stopped between its commit and naming its file left a whole
// temporary file ("A0DPB057.snd-XXXXXX.part") that the database stands
// behind (`ClaimBuild` rows of that file number): it is given its final
// name. A temporary file whose build did not commit is removed. Called with
// the file counter held, so no build is under way meanwhile.
void finishInterruptedBuilds(db::Database &db, const QString &folder);

} // namespace kest::transmission
