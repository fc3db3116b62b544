/*
 * Checks an interchange read back from disk against the Interchange record the build kept, and
 * throws BuildFailure at the first difference. The text is split into segments, and UNB must come
 * first carrying the build's reference. The rest is walked in order, counting segments from each
 * UNH to its UNT and matching claim numbers and counts against built.messages by position. The
 * walk ends at UNZ, which must be the last segment and must close every built message.
 */
#include "transmission/InterchangeFile.h"
#include "transmission/Segments.h"

namespace kest::transmission {

namespace {

// This never returns: each difference ends the check with a BuildFailure.
[[noreturn]] void mismatch(const QString &what)
{
    throw BuildFailure(QStringLiteral("The interchange file read back differs from the build: %1. "
                                      "No claims were marked sent.").arg(what));
}

// Empty or non-numeric elements read as 0, so they fail any comparison with a non-zero built
// value.
qint64 numberOf(const QString &element) { return element.toLongLong(); }

} // namespace

void checkInterchange(const QString &text, const Interchange &built)
{
    const QList<Segment> segments = splitSegments(text);
    if (segments.isEmpty() || segments.first().tag() != u"UNB")
        mismatch(QStringLiteral("it does not start with UNB"));
    // numberOf drops the zero padding, so an element of "000057" compares equal to a built
    // reference of 57.
    if (numberOf(segments.first().element(5)) != built.reference)
        mismatch(QStringLiteral("its reference is %1, not %2").arg(segments.first().element(5)).arg(built.reference));
    size_t message = 0;
    int segmentsOfMessage = 0;
    qint64 claimNo = 0;
    for (qsizetype i = 1; i < segments.size(); ++i) {
        const Segment &segment = segments.at(i);
        // Only the first three characters of a tag are compared.
        const QString tag = segment.tag().left(3);
        if (tag == u"UNH") {
            if (message >= built.messages.size())
                mismatch(QStringLiteral("it holds more messages than the %1 built").arg(built.messages.size()));
            // claimNo stays set until the next UNH, so the UNT check ties each trailer to the
            // header before it.
            claimNo = numberOf(segment.element(1));
            if (claimNo != built.messages[message].claimNo)
                mismatch(QStringLiteral("message %1 is claim %2, not %3")
                             .arg(message + 1).arg(claimNo).arg(built.messages[message].claimNo));
            segmentsOfMessage = 0;
        }
        // The count is taken before the UNT test, so it includes both UNH and UNT. A message of
        // UNH, PAT, TDA, CHX and UNT counts 5, matching the writer's FirstSegments.
        ++segmentsOfMessage;
        if (tag == u"UNT") {
            // The bounds test comes first, so built.messages is never indexed past its end by a
            // stray UNT.
            if (message >= built.messages.size() || numberOf(segment.element(2)) != claimNo)
                mismatch(QStringLiteral("a message trailer does not close claim %1").arg(claimNo));
            const int written = built.messages[message].segments;
            // The count must agree three ways: as counted here, as the trailer states, and as the
            // build recorded.
            if (numberOf(segment.element(1)) != segmentsOfMessage || segmentsOfMessage != written)
                mismatch(QStringLiteral("claim %1 has %2 segments, its trailer says %3 and the build wrote %4")
                             .arg(claimNo).arg(segmentsOfMessage).arg(segment.element(1)).arg(written));
            ++message;
        }
        if (tag == u"UNZ") {
            // Example: two messages of reference 57 need a final UNZ carrying 2 and 57, after
            // exactly two UNT segments. Any segment after UNZ fails the check.
            if (message != built.messages.size() || numberOf(segment.element(1)) != qint64(message)
                || numberOf(segment.element(2)) != built.reference || i != segments.size() - 1)
                mismatch(QStringLiteral("its trailer does not close %1 messages of reference %2")
                             .arg(built.messages.size()).arg(built.reference));
            return;
        }
    }
    // The check reaches this point when the segments run out without a UNZ.
    mismatch(QStringLiteral("it has no interchange trailer"));
}

} // namespace kest::transmission
