#pragma once

#include <QString>
#include <stdexcept>

namespace kest::db {

// Every data-access failure. Routines that ignore errors on purpose catch it at
// their own boundary and write it to the diagnostic log.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, unsigned int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    const QString &message() const { return m_message; }
    unsigned int code() const { return m_code; }

private:
    QString m_message;
    unsigned int m_code;
};

} // namespace kest::db
