/*
 * Recognises the practice database's own tables in any letter case and gives back the spelling the
 * program uses. The known names are gathered once, on first use, from the CREATE TABLE statements
 * of every built-in .sql file under :/schema and :/data, plus a fixed list of other tables, all
 * keyed by lower case. Fee-year tables are recognised by a pattern instead of being listed. Both
 * public functions read this one cache.
 */
#include "shell/PracticeTables.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <array>

namespace kest::shell {

namespace {

// Tables of the practice that no built-in file creates: made at run time, or
// kept by parts of the practice suite this program does not build yet.
constexpr std::array OtherPracticeTables{
    "tblSetupApplied", "tblSchemaMigrations", "tstReceipt", "tblcourseestimatesprint2", "wFeeScales", "FeeScales2006", "ApptSync_tbl",
    "TClaimsItemBuild List", "ClaimBuild", "ClaimsBuilt", "claimheadertemp", "claimheaderOHAtemp", "ClaimDPB",
    "Report", "Response", "ToothSurfOHA", "tblappt_oha", "TreatmentOHA", "tbl_ragmat", "tbl_tmptstcode",
    "tblCourseEstimatesPrint", "tblMedicalHistory",
    "tblMedicalHistorySub", "tblMedicalHistoryCustom", "tblMedicalHistoryPrint", "tblMedicalHistoryTxt",
    "tblmedhistorytmptxt", "tblmedtemplatehdr", "tblmedtemp", "tblmedtempprt", "tblmedtempprt1",
    "tblClinicalNotesCustom", "tblExaminationCheckMaster", "tblExaminationCheckPatient", "tblWebHelp",
    "Section",
};

// Each name as the program spells it, by its lower-case form.
using Spellings = QHash<QString, QString>;

Spellings tablesOfTheBuiltInFiles()
{
    // Takes the name from either a back-quoted or a bare form: CREATE TABLE IF NOT EXISTS `Claim
    // Header` fills group 1 with Claim Header, while create table Foo fills group 2 with Foo.
    static const QRegularExpression created(
        QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:`([^`]+)`|(\w+)))"),
        QRegularExpression::CaseInsensitiveOption);
    Spellings tables;
    for (const QString &folder : {QStringLiteral(":/schema"), QStringLiteral(":/data")}) {
        QDirIterator files(folder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // A file that cannot be opened is skipped, and its tables are then simply not known.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString sql = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : created.globalMatch(sql)) {
                const QString name = match.hasCaptured(1) ? match.captured(1) : match.captured(2);
                // When more than one file creates the same name, the spelling seen last is kept.
                tables.insert(name.toLower(), name);
            }
        }
    }
    return tables;
}

const Spellings &practiceTables()
{
    static const Spellings tables = [] {
        Spellings all = tablesOfTheBuiltInFiles();
        for (const char *table : OtherPracticeTables)
            all.insert(QString::fromLatin1(table).toLower(), QString::fromLatin1(table));
        return all;
    }();
    return tables;
}

const QRegularExpression &feeYearTable()
{
    // The leading w is optional, so wFeeScales2006 and FEESCALES2011 both match; FeeScales with no
    // digits does not.
    static const QRegularExpression feeYear(QStringLiteral("^(w?)FeeScales(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    return feeYear;
}

} // namespace

bool isPracticeTable(const QString &name)
{
    return practiceTables().contains(name.toLower()) || feeYearTable().match(name).hasMatch();
}

QString practiceTableSpelling(const QString &name)
{
    const auto known = practiceTables().constFind(name.toLower());
    if (known != practiceTables().cend())
        return *known;
    const QRegularExpressionMatch feeYear = feeYearTable().match(name);
    if (feeYear.hasMatch())
        return (feeYear.captured(1).isEmpty() ? QStringLiteral("FeeScales") : QStringLiteral("wFeeScales")) + feeYear.captured(2);
    return name;
}

} // namespace kest::shell
