#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace kest::platform { class Desktop; }

namespace kest::practice {

// One row of the workstation settings file, with the columns of tblSysConfig_default.
struct WorkstationItem {
    QString item;
    QString textValue;
    std::optional<qint64> numberValue;
    qint64 local = 0;
    QDateTime dateCreated;
};

// The workstation store: a JSON file of item rows in the data folder, read
// whole at each access and replaced whole at each write through a save file,
// so a failed save leaves the previous file.
class WorkstationSettings {
public:
    enum class FileState { Missing, Readable, Unreadable };

    explicit WorkstationSettings(QString path, std::function<QDateTime()> now = &QDateTime::currentDateTime);

    const QString &path() const { return m_path; }
    FileState fileState() const;
    bool fileExists() const { return fileState() != FileState::Missing; }

    bool hasItem(const QString &item) const;
    QString getLocalText(const QString &item) const;
    qint64 getLocalNumber(const QString &item, qint64 fallback) const;
    // Adds the row when it is missing; false when the file could not be written.
    bool putLocalSetting(const QString &item, const QString &text, std::optional<qint64> number);
    bool deleteLocalSetting(const QString &item);
    // Writes a whole new file (the cache created from the practice template).
    bool replaceAll(const std::vector<WorkstationItem> &rows);
    // An unreadable file is moved aside (never lost) before a new one is written.
    // Returns the name it was kept under, or empty when there was nothing to keep.
    QString keepBrokenFile();

    std::vector<WorkstationItem> rows() const; // empty when missing or unreadable

    // The program folder: the Root setting, else the folder of the installed programs.
    QString root() const;
    // The `Region` item read as the number its text begins with ("1.0" is 1, "6 Wales" is 6; missing is 0).
    int region() const;
    // Starts the program named by the item, when it is set. False when not set
    // or it could not start.
    bool runLocalProgram(const QString &item, const QString &parameters, platform::Desktop &desktop) const;
    // The online-check flag, created as 1 (with a copy of the file in the program folder).
    qint64 accessInternet();

private:
    bool write(const std::vector<WorkstationItem> &rows);
    QString m_path;
    std::function<QDateTime()> m_now;
};

} // namespace kest::practice
