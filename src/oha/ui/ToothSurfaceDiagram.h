#pragma once

#include "chart/ToothNotation.h"

#include <QColor>
#include <QHash>
#include <QWidget>
#include <optional>
#include <utility>

namespace kest::oha {

// Every tooth of both arches, each drawn as the nine sections of the
// assessment, the mouth seen from the front: the upper arch above, the
// patient's right on the viewer's left. Sections are numbered row by row as
// the tooth is drawn (oha/SurfaceSections.h names their surfaces). A section shows what
// is recorded on it (a short text on a coloured ground, the whole record as
// its tool tip); a tooth can carry a note beside its name ("U" unerupted).
//
// A click chooses a section; the keyboard moves the choice with the arrow keys
// (across teeth and between the arches) and Enter or Space asks for the
// section's record. Teeth are named by designation ("LL6").
class ToothSurfaceDiagram : public QWidget {
    Q_OBJECT
public:
    struct SectionMark {
        QString text;     // short, drawn in the section
        QColor fill;
        QString toolTip;
    };

    explicit ToothSurfaceDiagram(QWidget *parent = nullptr);

    void setMark(const QString &tooth, int section, const SectionMark &mark);
    void setToothNote(const QString &tooth, const QString &note);
    void clearMarks();
    SectionMark mark(const QString &tooth, int section) const;

    QString selectedTooth() const { return m_tooth; }
    int selectedSection() const { return m_section; }
    // Chooses a section as a click does (reported by sectionChosen).
    void choose(const QString &tooth, int section);

    // Layout, for hit testing and for tests: null for what is not drawn.
    QRect sectionRect(const QString &tooth, int section) const;
    QRect toothRect(const QString &tooth) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void sectionChosen(const QString &tooth, int section);
    void sectionActivated(const QString &tooth, int section);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Place {
        bool upper = true;
        int column = 0; // 0..15 from the viewer's left
    };
    static QString toothAt(Place place);
    static std::optional<Place> placeOf(const QString &tooth);
    static chart::Quadrant quadrantOfPlace(Place place);
    struct Cell {
        int row = 0;    // 0 at the top
        int column = 0; // 0 on the left
    };
    static Cell cellOf(int section);
    static int sectionOfCell(Cell cell); // 0 off the grid

    int columnWidth() const;
    int gridSide() const;
    QRect gridRect(Place place) const;
    QRect nameRect(Place place) const;
    std::pair<QString, int> sectionAt(const QPoint &point) const;
    void moveChoice(int key);
    void paintTooth(QPainter &painter, Place place) const;

    QHash<QString, SectionMark> m_marks; // by tooth + section
    QHash<QString, QString> m_notes;
    QString m_tooth;
    int m_section = 0;
};

} // namespace kest::oha
