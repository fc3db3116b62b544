#pragma once

#include <QStringList>
#include <QWidget>
#include <array>

namespace kest::claims {

// The teeth of one treatment item on the two arches, as the claim form's
// treatment grids show them, with the teeth the user chooses:
//
//   UR9 UR8 .. UR1 | UL1 .. UL8 UL9
//   LR9 LR8 .. LR1 | LL1 .. LL8 LL9
//
// A tooth on the item is filled in: light when planned, dark when completed;
// a deciduous tooth is labelled with its letter (A to E), position 9 with "S".
// A click, or Space on the tooth the arrow keys reached, chooses or frees a
// tooth; the choice is reported by choiceChanged and chosenTeeth().
class CourseToothGrid : public QWidget {
    Q_OBJECT
public:
    explicit CourseToothGrid(QWidget *parent = nullptr);

    // The item's teeth as a claim line holds them: the tooth number with its
    // mark, "36P" planned, "85X" completed ("36" alone counts as planned).
    // Entries that are not tooth numbers are passed over. The choice is kept.
    void setTeeth(const QStringList &entries);
    // The tooth number shown on a position ("UR6" -> "16"); empty when the item
    // has no tooth there.
    QString toothOn(const QString &designation) const;

    // The chosen teeth as designations ("UR6"), in claim order (UR1..LR9).
    QStringList chosenTeeth() const;
    void setChosenTeeth(const QStringList &designations);
    void clearChoice();

    // Whether clicks choose teeth; a grid that only shows teeth takes no focus.
    void setChoosable(bool choosable);
    bool isChoosable() const { return m_choosable; }

    // Where a position ("UR6") is drawn; empty for anything else.
    QRect toothRect(const QString &designation) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void choiceChanged(const QStringList &designations);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    static constexpr int Positions = 36;
    struct Cell {
        QString number;  // the tooth number on the item, empty when none
        bool completed = false;
        bool chosen = false;
    };

    QRect cellRect(int slot) const;
    int slotAt(const QPoint &point) const;
    void toggleChoice(int slot);
    QString describe(int slot) const;

    std::array<Cell, Positions> m_cells;
    int m_current = 0;
    bool m_choosable = true;
};

} // namespace kest::claims
