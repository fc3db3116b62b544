#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The codes of the clinical data set a claim carries, with the captions the
// clinical data screen shows for them. Each data item is a zero-fee NHS
// treatment item of the course whose code is the data item's code.
namespace kest::claims {

enum class DataItemKind {
    Tick,        // there or not; quantity 1
    Count,       // a typed number, the item's quantity
    Derived,     // a count the program works out (decayed, missing, filled teeth)
    PerPosition  // one item per quadrant, sextant or entry, the position in `Tooth`
};

struct ClinicalDataCode {
    QString code;
    QString caption;
    DataItemKind kind = DataItemKind::Tick;
    bool deciduous = false; // a count of deciduous teeth
};

// Every data item code, in the order the screen shows them.
const std::vector<ClinicalDataCode> &clinicalDataCodes();
// The code's entry; null for a code that is not a data item.
const ClinicalDataCode *findClinicalDataCode(const QString &code);
bool isClinicalDataCode(const QString &code);

// The per-position items and their positions as `Tooth` holds them.
inline const QString OrthodonticQuadrantsCode = QStringLiteral("9408");
inline const QString BpeCode = QStringLiteral("9504");
inline const QString VisiblePlaqueCode = QStringLiteral("9505");
bool keepsOneItemPerPosition(const QString &code);
const QStringList &positionsOf(const QString &code);
// The scores a sextant of the basic periodontal examination takes.
const QStringList &bpeScores();

// Decayed, missing and filled teeth.
enum class DmfCount { Decayed, Missing, Filled };
QString dmfCode(DmfCount count, bool deciduous);

} // namespace kest::claims
