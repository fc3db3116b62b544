#include "shell/PracticeTables.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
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

QSet<QString> tablesOfTheBuiltInFiles()
{
    static const QRegularExpression created(
        QStringLiteral(R"(CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:`([^`]+)`|(\w+)))"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tables;
    for (const QString &folder : {QStringLiteral(":/schema"), QStringLiteral(":/data")}) {
        QDirIterator files(folder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString sql = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch &match : created.globalMatch(sql))
                tables.insert((match.hasCaptured(1) ? match.captured(1) : match.captured(2)).toLower());
        }
    }
    return tables;
}

} // namespace

bool isPracticeTable(const QString &name)
{
    static const QSet<QString> tables = [] {
        QSet<QString> all = tablesOfTheBuiltInFiles();
        for (const char *table : OtherPracticeTables)
            all.insert(QString::fromLatin1(table).toLower());
        return all;
    }();
    static const QRegularExpression feeYear(QStringLiteral("^w?FeeScales\\d+$"), QRegularExpression::CaseInsensitiveOption);
    return tables.contains(name.toLower()) || feeYear.match(name).hasMatch();
}

} // namespace kest::shell
