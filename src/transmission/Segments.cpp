/*
 * Splits interchange text into segments and gives indexed access to their parts. Each Segment
 * holds a list of elements, each a list of components, with element 0 holding the tag, so
 * positions from 1 are the data elements. splitSegments walks the text once and passes runs of
 * ordinary characters and each separator to SegmentBuilder, which closes components, elements and
 * segments in turn.
 */
#include "transmission/Segments.h"

#include <utility>

namespace kest::transmission {

Segment::Segment(QList<QStringList> elements)
    : elements_(std::move(elements))
{
}

QString Segment::tag() const
{
    return component(0, 0);
}

// The tag is not counted, so a segment with a tag and three elements answers 3, its last valid
// position.
int Segment::elementCount() const
{
    return elements_.isEmpty() ? 0 : int(elements_.size()) - 1;
}

QStringList Segment::components(int position) const
{
    // Out-of-range positions give an empty list, so element and component answer "" instead of
    // failing.
    return position >= 0 && position < elements_.size() ? elements_.at(position) : QStringList();
}

QString Segment::element(int position) const
{
    return components(position).join(componentSeparator);
}

QString Segment::component(int position, int index) const
{
    return components(position).value(index);
}

// All components after the tag are joined by single spaces, empty ones included.
QString Segment::textAfterTag() const
{
    QStringList parts;
    for (qsizetype i = 1; i < elements_.size(); ++i)
        parts += elements_.at(i);
    return parts.join(u' ');
}

namespace {

// Gathers the characters of one segment as they are walked.
class SegmentBuilder {
public:
    void addText(QStringView text)
    {
        if (text.isEmpty())
            return;
        component_.append(text);
        seen_ = true;
    }
    void endComponent()
    {
        // Empty components are kept so positions stay aligned when two separators are adjacent.
        element_.append(std::exchange(component_, QString()));
        seen_ = true;
    }
    void endElement()
    {
        endComponent();
        elements_.append(std::exchange(element_, QStringList()));
    }
    // A terminator with nothing before it (or the end of the text) makes no segment.
    void endSegment(QList<Segment> &into)
    {
        if (!seen_)
            return;
        endElement();
        into.append(Segment(std::exchange(elements_, QList<QStringList>())));
        seen_ = false;
    }

private:
    QString component_;
    QStringList element_;
    QList<QStringList> elements_;
    bool seen_ = false;
};

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isSyntaxCharacter(QChar c)
{
    return isLineBreak(c) || c == releaseCharacter || c == segmentTerminator || c == elementSeparator
        || c == componentSeparator;
}

} // namespace

// Data between syntax characters is taken in runs, not character by character.
QList<Segment> splitSegments(QStringView text)
{
    QList<Segment> segments;
    SegmentBuilder builder;
    qsizetype runStart = 0;
    bool released = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!released && !isSyntaxCharacter(c))
            continue;
        builder.addText(text.sliced(runStart, i - runStart));
        runStart = i + 1;
        // Line breaks end the run and are dropped, and a pending release stays in force past them.
        if (isLineBreak(c))
            continue;
        if (released) {
            builder.addText(text.sliced(i, 1));
            released = false;
        } else if (c == releaseCharacter) {
            released = true;
        } else if (c == segmentTerminator) {
            builder.endSegment(segments);
        } else if (c == elementSeparator) {
            builder.endElement();
        } else {
            builder.endComponent();
        }
    }
    // Text after the last terminator still forms a final segment.
    builder.addText(text.sliced(runStart));
    builder.endSegment(segments);
    return segments;
}

} // namespace kest::transmission
