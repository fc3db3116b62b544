#pragma once

#include "practice/AccessLevel.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace kest::db { class Database; }

namespace kest::shell {

// One recorded change to a claim, a posting, a clinical note or a medical
// history (the database's triggers write them).
struct AuditEntry {
    QDateTime when;
    QString user;
    QString workstation;
    QString area;
    int record = 0;
    int patient = 0;
    QString change;
};

// What to show; empty or zero parts do not narrow.
struct AuditFilter {
    QDate from;
    QDate to;
    QString area;
    QString user;
    int patient = 0;
    QString text; // a part of the change's wording
};

// Who may read the trail.
inline constexpr int AuditTrailAccessLevel = practice::access::PracticeManagement;

// The areas the trail records, as its rows name them.
const QStringList &auditAreas();
// The users the trail names, for choosing one.
QStringList auditUsers(db::Database &db);
// The newest first, at most `limit` of them.
std::vector<AuditEntry> readAuditTrail(db::Database &db, const AuditFilter &filter, int limit);

} // namespace kest::shell
