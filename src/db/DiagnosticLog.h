#pragma once

#include <QString>

namespace kest::db {

// Errors that a routine ignores on purpose, written to a file in the data
// folder so that support can see them. Never pass a password or other secret.
class DiagnosticLog {
public:
    explicit DiagnosticLog(QString path = {}) : m_path(std::move(path)) {}
    void write(const QString &where, const QString &what) const;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace kest::db
