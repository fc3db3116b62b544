#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kest::transmission {

// The syntax characters of the interchange and response files.
inline constexpr QChar segmentTerminator = u'\'';
inline constexpr QChar elementSeparator = u'+';
inline constexpr QChar componentSeparator = u':';
inline constexpr QChar releaseCharacter = u'?';

// One segment of an interchange, its released characters already taken as data.
// Positions count elements from the tag: position 0 is the tag's element,
// position 1 the first element after it.
class Segment {
public:
    Segment() = default;
    explicit Segment(QList<QStringList> elements);

    // The first component of position 0 ("UNB", "ISP" ...).
    QString tag() const;
    // Number of elements after the tag.
    int elementCount() const;
    // The element at a position with its components joined by ":"; "" when absent.
    QString element(int position) const;
    // Component `index` (from 0) of the element at `position`; "" when absent.
    QString component(int position, int index) const;
    QStringList components(int position) const;
    // Every element and component after the tag, joined by single spaces.
    QString textAfterTag() const;

    const QList<QStringList> &elements() const { return elements_; }

private:
    QList<QStringList> elements_;
};

// Cuts a text into segments: at each unreleased "'", elements at "+", components
// at ":"; "?" takes the next character as data; carriage returns and line feeds
// are dropped wherever they stand. Empty segments are skipped; text after the
// last terminator is a segment of its own.
QList<Segment> splitSegments(QStringView text);

} // namespace kest::transmission
