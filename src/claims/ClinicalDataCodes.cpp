/*
 * Holds the fixed table of data item codes and the lookups over it. The table is built on the
 * first call to clinicalDataCodes(), and every lookup hands out references or pointers into static
 * storage that stays valid for the rest of the program. A code counts as per-position exactly when
 * positionsOf gives it a non-empty list. dmfCode picks the derived decayed, missing and filled
 * codes from a small fixed grid.
 */
#include "claims/ClinicalDataCodes.h"

#include <algorithm>

namespace kest::claims {

namespace {

using enum DataItemKind;

// The three derived deciduous counts carry the deciduous flag, which putDataItem writes into the
// item's `deciduous` column; every other entry leaves it false.
std::vector<ClinicalDataCode> buildCodes()
{
    return {
        {QStringLiteral("9301"), QStringLiteral("Scale & polish"), Tick},
        {QStringLiteral("9302"), QStringLiteral("Fluoride varnish"), Tick},
        {QStringLiteral("9303"), QStringLiteral("Fissure sealants"), Count},
        {QStringLiteral("9304"), QStringLiteral("Radiograph(s) taken"), Count},
        {QStringLiteral("9305"), QStringLiteral("Endodontic Treatment"), Count},
        {QStringLiteral("9306"), QStringLiteral("Permanent fillings & Sealant restorations"), Count},
        {QStringLiteral("9307"), QStringLiteral("Extractions"), Count},
        {QStringLiteral("9308"), QStringLiteral("Crown(s) provided"), Count},
        {QStringLiteral("9309"), QStringLiteral("Upper denture - Acrylic"), Count},
        {QStringLiteral("9310"), QStringLiteral("Lower denture - Acrylic"), Count},
        {QStringLiteral("9311"), QStringLiteral("Upper denture - Metal"), Count},
        {QStringLiteral("9312"), QStringLiteral("Lower denture - Metal"), Count},
        {QStringLiteral("9313"), QStringLiteral("Veneer(s) applied"), Count},
        {QStringLiteral("9314"), QStringLiteral("Inlay(s)"), Count},
        {QStringLiteral("9315"), QStringLiteral("Bridge(s) fitted"), Count},
        {QStringLiteral("9316"), QStringLiteral("Oral hygiene instruction"), Tick},
        {QStringLiteral("9317"), QStringLiteral("Recall examination"), Tick},
        {QStringLiteral("9318"), QStringLiteral("Antibiotic items prescribed"), Count},
        {QStringLiteral("9319"), QStringLiteral("Referral for advanced mandatory services"), Count},
        {QStringLiteral("9399"), QStringLiteral("Other treatment"), Tick},
        {QStringLiteral("9172"), QStringLiteral("Recall interval"), Count},
        {QStringLiteral("9173"), QStringLiteral("Has Best Practice prevention for better oral health been offered."), Tick},
        {QStringLiteral("9320"), QStringLiteral("Decayed Permanent Teeth"), Derived},
        {QStringLiteral("9321"), QStringLiteral("Missing Permanent Teeth"), Derived},
        {QStringLiteral("9322"), QStringLiteral("Filled Permanent Teeth"), Derived},
        {QStringLiteral("9323"), QStringLiteral("Decayed Deciduous Teeth"), Derived, true},
        {QStringLiteral("9324"), QStringLiteral("Missing Deciduous Teeth"), Derived, true},
        {QStringLiteral("9325"), QStringLiteral("Filled Deciduous Teeth"), Derived, true},
        {QStringLiteral("9401"), QStringLiteral("Removable upper appliance"), Tick},
        {QStringLiteral("9402"), QStringLiteral("Removable lower appliance"), Tick},
        {QStringLiteral("9403"), QStringLiteral("Functional appliance "), Tick},
        {QStringLiteral("9404"), QStringLiteral("Fixed upper appliance"), Tick},
        {QStringLiteral("9405"), QStringLiteral("Fixed lower appliance"), Tick},
        {QStringLiteral("9406"), QStringLiteral("Retainer upper"), Tick},
        {QStringLiteral("9407"), QStringLiteral("Retainer lower"), Tick},
        {OrthodonticQuadrantsCode, QStringLiteral("Extractions for orthodontic treatment"), PerPosition},
        {QStringLiteral("9501"), QStringLiteral("Urgent Appointment"), Count},
        {QStringLiteral("9502"), QStringLiteral("New Patient"), Tick},
        {BpeCode, QStringLiteral("Basic Perio Examination"), PerPosition},
        {VisiblePlaqueCode, QStringLiteral("Visible Plaque"), PerPosition},
        {QStringLiteral("9506"), QStringLiteral("Dental Care Assessment"), Count},
        {QStringLiteral("9507"), QStringLiteral("Tooth Decay Assessment"), Count},
        {QStringLiteral("9509"), QStringLiteral("Soft Tissue Assessment"), Count},
        {QStringLiteral("9511"), QStringLiteral("Health Promotion (Smoking Status)"), Count},
        {QStringLiteral("9512"), QStringLiteral("Health Promotion (Smoking Cessation)"), Tick},
        {QStringLiteral("9513"), QStringLiteral("Toothbrushing Advice"), Tick},
        {QStringLiteral("9515"), QStringLiteral("Continuity of Care (Written Care Plan)"), Tick},
    };
}

} // namespace

const std::vector<ClinicalDataCode> &clinicalDataCodes()
{
    // A function-local static is initialised once, on first call, so the vector is built only once
    // and its addresses never change.
    static const std::vector<ClinicalDataCode> codes = buildCodes();
    return codes;
}

const ClinicalDataCode *findClinicalDataCode(const QString &code)
{
    const auto &codes = clinicalDataCodes();
    // This is a linear, exact comparison, so a code with surrounding spaces does not match.
    const auto it = std::find_if(codes.begin(), codes.end(), [&](const ClinicalDataCode &c) { return c.code == code; });
    // The pointer points into the static vector, so callers may keep it.
    return it == codes.end() ? nullptr : &*it;
}

bool isClinicalDataCode(const QString &code)
{
    return findClinicalDataCode(code) != nullptr;
}

bool keepsOneItemPerPosition(const QString &code)
{
    // True only for the orthodontic quadrant, BPE and visible plaque codes, the three that have a
    // position list.
    return !positionsOf(code).isEmpty();
}

const QStringList &positionsOf(const QString &code)
{
    // The same text can be a position of more than one code; "14" is a quadrant, a sextant and a
    // plaque entry. A position therefore means nothing without its code.
    static const QStringList quadrants{"14", "24", "34", "44"};
    static const QStringList sextants{"11", "12", "13", "14", "15", "16"};
    static const QStringList plaqueEntries{"11", "12", "13", "14"};
    // Every other code gets this empty list. setPositionTick then finds no valid position, so any
    // position it is given throws.
    static const QStringList none;
    if (code == OrthodonticQuadrantsCode)
        return quadrants;
    if (code == BpeCode)
        return sextants;
    if (code == VisiblePlaqueCode)
        return plaqueEntries;
    return none;
}

const QStringList &bpeScores()
{
    // "5" is not a score. "*" is a score in its own right and is compared as plain text.
    static const QStringList scores{"0", "1", "2", "3", "4", "6", "*"};
    return scores;
}

QString dmfCode(DmfCount count, bool deciduous)
{
    // Rows are permanent then deciduous, and columns follow DmfCount's order.
    static const QString codes[2][3] = {{"9320", "9321", "9322"}, {"9323", "9324", "9325"}};
    // The enum's value indexes the column: dmfCode(DmfCount::Missing, true) reads row 1, column 1,
    // giving "9324".
    return codes[deciduous ? 1 : 0][int(count)];
}

} // namespace kest::claims
