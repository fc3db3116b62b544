#pragma once

#include <QByteArrayView>
#include <functional>

namespace kest::db {

class Database;

// Called just before each statement a connection of this process sends and
// just after it has run. The crash tests stop a process at a chosen one; the
// program itself never sets it.
enum class StatementStage { Before, After };
using StatementHook = std::function<void(const Database &connection, StatementStage stage, QByteArrayView statement)>;
void setStatementHook(StatementHook hook);

} // namespace kest::db
