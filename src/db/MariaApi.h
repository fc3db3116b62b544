#pragma once

#include <mysql.h>

#include <QString>
#include <QStringList>

namespace kest::db {

// The few MariaDB C API calls the program makes, as one table of functions.
// Server mode fills it from the client library (which verifies TLS
// certificates); embedded mode from libmariadbd, loaded at run time because
// both libraries export the same names.
struct MariaApi {
    MYSQL *(*init)(MYSQL *);
    int (*options)(MYSQL *, enum mysql_option, const void *);
    MYSQL *(*realConnect)(MYSQL *, const char *host, const char *user, const char *passwd,
                          const char *db, unsigned int port, const char *unixSocket, unsigned long flags);
    int (*realQuery)(MYSQL *, const char *, unsigned long);
    MYSQL_RES *(*storeResult)(MYSQL *);
    unsigned int (*fieldCount)(MYSQL *);
    unsigned int (*numFields)(MYSQL_RES *);
    MYSQL_FIELD *(*fetchFields)(MYSQL_RES *);
    MYSQL_ROW (*fetchRow)(MYSQL_RES *);
    unsigned long *(*fetchLengths)(MYSQL_RES *);
    void (*freeResult)(MYSQL_RES *);
    my_ulonglong (*affectedRows)(MYSQL *);
    my_ulonglong (*insertId)(MYSQL *);
    unsigned long (*realEscapeString)(MYSQL *, char *to, const char *from, unsigned long length);
    const char *(*error)(MYSQL *);
    unsigned int (*errNo)(MYSQL *);
    void (*close)(MYSQL *);
    int (*selectDb)(MYSQL *, const char *);
    my_bool (*threadInit)();
    void (*threadEnd)();

    bool embedded = false;
};

// The client library, linked normally; no server starts in this process.
const MariaApi &clientApi();

// The embedded server: loads libmariadbd and starts it once per process on
// dataDir with the server arguments the program needs. Throws DbError when
// the library is missing or the server cannot start. A second call with the
// same folder returns the same table; another folder is an error.
const MariaApi &embeddedApi(const QString &dataDir, const QString &logFile);

// The table in use by this process: the embedded one once it has started.
const MariaApi &activeApi();

QStringList embeddedServerArguments(const QString &dataDir, const QString &logFile);

} // namespace kest::db
