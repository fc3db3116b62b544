// libFuzzer target: any bytes as a received file, through the tokenizer and
// the dispatch of its segments into a practice database (embedded, in a
// temporary folder). Each input's work is rolled back, so every input meets
// the same database. A refused file or a refused statement is an answer, not
// a fault; a crash, an abort, a hang or any other exception is.
// Built and run by bench/fuzz/run.sh.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "shell/PracticeInstaller.h"
#include "transmission/ResponseFile.h"
#include "transmission/Segments.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <unistd.h>

using namespace kest;

namespace {

struct Practice {
    QTemporaryDir folder;
    std::unique_ptr<db::Database> db;

    Practice()
    {
        db::ConnectionOptions options;
        options.mode = db::ConnectionOptions::Mode::Embedded;
        options.dataDir = folder.filePath(QStringLiteral("db"));
        QDir().mkpath(options.dataDir);
        options.createDatabase = true;
        db = db::Database::open(options);
        shell::installPracticeDatabase(*db);
        // Claims the schedule lines may pay, in every state.
        for (int claim = 1; claim <= 20; ++claim)
            db->exec(u"INSERT INTO `Claim Header` (`Claim id`, `Status`, `void`, `Patient Charges`, `Acceptance Date`, "
                     u"`PSurname`) VALUES (?, ?, ?, 25.70, CURDATE(), 'Fuzz')",
                     {claim, claim % 8, claim % 5 == 0 ? 1 : 0});
        db->exec(u"INSERT INTO `Response` (`Code`, `Message`) VALUES ('A1', 'Item < with <')");
    }
};

Practice &fuzzedPractice()
{
    static int argc = 1;
    static char name[] = "fuzz_receive";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static Practice instance;
    return instance;
}

} // namespace

// The database is made before the first input, outside its time limit.
// The embedded server takes stderr for its log as it starts: the fuzzer's
// report goes back to the real one.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const int realStderr = dup(STDERR_FILENO);
    fuzzedPractice();
    dup2(realStderr, STDERR_FILENO);
    close(realStderr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    db::Database &db = *fuzzedPractice().db;
    const QByteArray content(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const auto &segment : transmission::splitSegments(QString::fromLatin1(content)))
        for (int position = -1; position <= segment.elementCount() + 1; ++position)
            (void)segment.component(position, 0);
    db::Transaction untouched(db); // never committed
    try {
        transmission::storeResponseFile(db, QStringLiteral("fuzz.rcv"), content, QDateTime::currentDateTime());
    } catch (const transmission::ResponseFileError &) {
    } catch (const db::DbError &) {
    }
    return 0;
}
