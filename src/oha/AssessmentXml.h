#pragma once

#include "transmission/AssessmentBuilder.h"

#include <QByteArray>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// Assessment claims leave the practice as one XML document per build, beside
// the interchange files: "A0DPB" + the shared file number + ".xml" in the
// folder named by the workstation's `WebFilePathTxTransmission`. For each
// claim of the build list the document carries the practice and performer,
// the patient, the assessment's appointments and the assessment itself
// (routine or urgent) with its tooth, sextant and risk findings.
namespace kest::oha {

struct AssessmentDocument {
    QByteArray bytes; // UTF-8, without line breaks
    int claims = 0;
};

// The document of the claims on the build list as it stands; reads only.
AssessmentDocument assessmentDocument(db::Database &db);

// The whole assessment build of the dentist's selected assessment claims:
// the build list, the document written under a temporary name and renamed
// when whole, its appointments marked sent (2 -> 3) and its claims sent
// (11 -> 12). One transaction holds the file number, the appointments and
// the claims; a failure leaves them and the folder as they were.
transmission::BuildResult buildAssessmentClaims(const practice::Services &services, int dentist);

// The assessment build as the send window reaches it.
class AssessmentXmlBuilder final : public transmission::AssessmentBuilder {
public:
    transmission::BuildResult build(const practice::Services &services, int dentist) override
    {
        return buildAssessmentClaims(services, dentist);
    }
};

} // namespace kest::oha
