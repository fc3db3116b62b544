#pragma once

#include "transmission/ClaimBuild.h"

namespace kest::practice { struct Services; }

// Assessment claims leave as XML documents, written by the assessment
// subsystem above this one; the send window reaches that build through this
// interface, and the program provides the one it uses.
namespace kest::transmission {

class AssessmentBuilder {
public:
    virtual ~AssessmentBuilder() = default;
    // The whole build of the dentist's selected assessment claims, telling the
    // user what it tells; a failure changes nothing.
    virtual BuildResult build(const practice::Services &services, int dentist) = 0;
};

} // namespace kest::transmission
