#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The claim interchange: one text of segments per build, one message per
// claim, written for the payment authority. Everything here is plain text
// work on values already read; ClaimBuild.h reads them and writes the file.
namespace kest::transmission {

// ---- filters and masks -------------------------------------------------------

// Keeps the letters A-Z and a-z, the digits, ".", "/" and the space; trimmed.
QString textFilter(const QString &value);
// As textFilter, without the spaces.
QString nameFilter(const QString &value);
// "+" becomes "&", ":" becomes "-", "'" goes; anything else passes.
QString separatorScrub(const QString &value);
// A value placed as it stands (contract numbers, previous surnames, exemption
// texts): scrubbed, and without "?", which a reader takes as a release mark.
QString unfilteredData(const QString &value);

// A whole number through a picture of "0" (a digit always written) and "#"
// (a digit written only when significant): "0#####" gives six digits, "###"
// nothing for 0, "#0" at least one digit.
QString formatMask(qint64 value, QStringView mask);

// ---- what the file is made of -----------------------------------------------

// One item of a claim, as the items query gives it.
struct InterchangeItem {
    QString treatmentCode;
    bool created = false;       // has a `DateCreated`
    qint64 quantity = 0;
    QStringList teeth;          // the tooth columns that hold a tooth, in the order UR1..UR9, UL1..UL9, LR1..LR9, LL1..LL9
    QString addTst;
    // From the working fee scale (empty when the code has no row).
    QString scaleCode;
    QString category;
};

// One row of the build list, with its coded columns.
struct InterchangeClaim {
    qint64 claimNo = 0;
    QString formUsed;
    qint64 versionNo = 0;
    qint64 pin = 0;
    QString contractNumber;
    qint64 resubmissionCount = 0;
    QString nhsNumber, surname, forenames, sex, title;
    QString address1, address2, address3, town, county, postcode, previousSurname;
    QDate dateOfBirth, regDate, examinationDate;
    QString completionDate;     // "ddmmyy"
    bool incompleteTreatment = false;
    qint64 rpa = 0;
    QString typeStr, tntArrangement;
    qint64 declaration = 0;
    std::optional<qint64> queryIndicator;
    qint64 patientChargesPence = 0;
    qint64 remissionCode = 0;
    QString exemptionText;
    bool treatmentClaimed = false;
    QString ethnicGroup;
    bool charting = false;
    QStringList chartingResults; // 32 values, UR1..UR8, UL1..UL8, LR1..LR8, LL1..LL8
    QString observations, enclosures;
    std::vector<InterchangeItem> chargedItems, freeItems;
};

struct InterchangeHeaderValues {
    QString siteNumber;
    QString revisionLevel;
    QString testMode;
    QDateTime now;
};

struct InterchangeMessage {
    QString text;
    int segments = 0;
    bool freeItemsWithoutData = false; // free items, none of which gives an element
};

// ---- the segments --------------------------------------------------------------

QString interchangeHeader(qint64 reference, const InterchangeHeaderValues &values);
QString interchangeTrailer(qint64 reference, int messages);
// M and K of a message of a form other than FP17B: the dentist's medical
// protection number and contract.
struct DentistIdentity {
    QString protectionNumber;
    QString contract;
};
// The completion element of TDA.
QString completionElement(const InterchangeClaim &claim);
// The element list of TST (charged) or CUR (free): each element ends with "+".
enum class ItemList { Charged, Free };
QString itemElements(const std::vector<InterchangeItem> &items, ItemList list);
// OBS and ENC text: filtered, scrubbed, upper case, cut into pieces of 64.
QStringList observationPieces(const QString &text, int limit);
InterchangeMessage claimMessage(const InterchangeClaim &claim, const DentistIdentity &dentist, int region);

// "A0DPB057" for the reference 57: the name of a build's file before its
// extension, shared by the interchange file and the assessment document.
QString buildFileStem(qint64 reference);
// "A0DPB057.snd" for the reference 57.
QString interchangeFileName(qint64 reference);

} // namespace kest::transmission
