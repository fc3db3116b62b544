#pragma once

#include "oha/AssessmentXml.h"
#include "transmission/BuildFixture.h"
#include "transmission/ClaimBuild.h"

#include <QDomDocument>

namespace kest::test {

// The build fixture's dentist with assessment claims: each claim has its
// patient's form, its appointments and its assessment row, added by the test.
// The documents go to the transmission folder, beside the interchange files.
struct AssessmentFixture : BuildFixture {
    static constexpr int Patient = 3100;

    AssessmentFixture()
    {
        services->workstation.putLocalSetting(QStringLiteral("WebFilePathTxTransmission"), transmission.path() + u'/',
                                              std::nullopt);
    }

    // An assessment claim accepted on 2 January 2024, selected unless told.
    void addAssessmentClaim(qint64 claimNo, int patient = Patient, int status = 11)
    {
        db().exec(u"INSERT INTO `Claim Header` (`Claim id`, `Status`, `void`, `version no`, `submission`, FormUsed, "
                  u"`ResubmissionCount`, `PatientNu`, `PatientIndex`, `Dentist Name`, PSurname, `PFirst Forename`, "
                  u"`Acceptance Date`) VALUES (?, ?, 0, '1', 1, 'BCDS1', 0, ?, ?, ?, 'Smith', 'Ann', '2024-01-02')",
                  {claimNo, status, patient, patient, Dentist});
    }

    void addPatientForm(int patient, const QString &surname)
    {
        db().exec(u"INSERT INTO `FP17B Header` (`PatientNu`, `PSurname`, `PFirst Forename`, `PTitle`, `PAddress 1`, "
                  u"`PTown`, `PPostcode`, `PDOB`, `PSex`, `PNHS Number`, `RemissionCode`) "
                  u"VALUES (?, ?, 'Ann', 'Mrs', '3 Mill Road', 'Leeds', 'LS2 9JT', '1981-06-30', 'F', "
                  u"'4010232137', 0)",
                  {patient, surname});
    }

    // The claim's assessment row; answers its id.
    int addAssessment(qint64 claimNo, int type)
    {
        db().exec(u"INSERT INTO `tblPerio` (`Type`, `Patid`, `clrn`, `ohatyp`, `theDateCreated`) "
                  u"VALUES ('BPE', ?, ?, ?, '2024-01-02')",
                  {Patient, claimNo, type});
        return int(db().lastInsertId());
    }

    // An appointment of the claim, linked to it (status 2) unless told.
    void addAppointment(qint64 claimNo, const QString &attended, int status = 2)
    {
        db().exec(u"INSERT INTO `tblappt_oha` (`patid`, `dentistid`, `clrn`, `status`, `void`, `apptdate`, `appttime`, "
                  u"`apptdur`, `appttype`, `ptatt`, `ohanonatt`) "
                  u"VALUES (?, ?, ?, ?, 0, '2024-01-02', '09:40:00', 30, '1', ?, '2')",
                  {Patient, Dentist, claimNo, status, attended});
    }

    void addSurface(int assessment, const QString &tooth, int section, const QString &code,
                    const QString &caries = {}, const QString &states = {})
    {
        db().exec(u"INSERT INTO `ToothSurfOHA` (`DummyIndex`, `TreatmentCode`, `Type`, `Tooth`, `SurfNu`, `caripres`, "
                  u"`stattoosurf`) VALUES (?, ?, '99', ?, ?, NULLIF(?, ''), NULLIF(?, ''))",
                  {assessment, code, tooth, section, caries, states});
    }

    // The document of the dentist's selected assessment claims, as a build writes it.
    QByteArray document()
    {
        transmission::prepareBuildList(db(), Dentist, transmission::BuildKind::Assessments);
        return oha::assessmentDocument(db()).bytes;
    }

    qint64 appointmentStatus(qint64 claimNo)
    {
        return db().scalarInteger(u"SELECT MIN(`status`) FROM `tblappt_oha` WHERE `clrn` = ?", {claimNo});
    }
};

// Reads a document back; false, with the reason logged, when it is not well-formed.
inline bool parseDocument(const QByteArray &bytes, QDomDocument &document)
{
    QString error;
    int line = 0;
    int column = 0;
    if (document.setContent(bytes, &error, &line, &column))
        return true;
    qWarning("not well-formed at %d:%d: %s", line, column, qPrintable(error));
    return false;
}

// The names of an element's child elements, in order.
inline QStringList childNames(const QDomElement &parent)
{
    QStringList names;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names << child.tagName();
    return names;
}

// The texts of every element of the name, in document order.
inline QStringList textsOf(const QDomDocument &document, const QString &name)
{
    QStringList texts;
    const QDomNodeList nodes = document.elementsByTagName(name);
    for (int i = 0; i < nodes.size(); ++i)
        texts << nodes.at(i).toElement().text();
    return texts;
}

} // namespace kest::test
