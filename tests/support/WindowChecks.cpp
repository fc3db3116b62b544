/*
 * Checks shown windows against the conventions every window keeps, and offers small helpers for
 * driving them. While a ScreenArea lives, an application-wide filter places windows on a given
 * area. windowFaults then turns each broken rule into one sentence.
 */
#include "support/WindowChecks.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

namespace kest::test {

namespace {

// Qt's own limit on a line edit: a box left at it was never limited.
constexpr int UnlimitedLength = 32767;

bool insideQtWidget(const QLineEdit &box)
{
    // Line edits that belong to combo boxes and spin boxes are part of those widgets, so their
    // length is not checked.
    return qobject_cast<const QComboBox *>(box.parentWidget()) || qobject_cast<const QAbstractSpinBox *>(box.parentWidget());
}

} // namespace

ScreenArea::ScreenArea(const QRect &area)
    : m_area(area), m_placement([area](const QWidget &) { return area; })
{
    // Installed on the whole application, so every window shown while this object lives is placed
    // on the area. The destructor removes the filter again.
    qApp->installEventFilter(&m_placement);
}

ScreenArea::~ScreenArea()
{
    qApp->removeEventFilter(&m_placement);
}

QStringList windowFaults(const QWidget &window, const QRect &area)
{
    QStringList faults;
    const QString name = window.objectName();
    // The frame geometry includes the window frame, so a window whose title bar lies off the area
    // still counts as outside.
    if (!area.contains(window.frameGeometry()))
        faults << QStringLiteral("%1 at %2,%3 %4x%5 is not inside the screen area %6x%7")
                      .arg(name)
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(area.width())
                      .arg(area.height());
    // The \b anchors the word at its start: "Delete patient" and "Removed" match, but "Undelete"
    // does not.
    static const QRegularExpression destructive(QStringLiteral("\\b(delete|remove|reset|void)"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        if (button->isDefault() && destructive.match(button->text()).hasMatch())
            faults << QStringLiteral("%1: Enter presses \"%2\"").arg(name, button->text());
    for (const QLineEdit *box : window.findChildren<QLineEdit *>())
        if (!box->isReadOnly() && !insideQtWidget(*box) && box->maxLength() == UnlimitedLength)
            faults << QStringLiteral("%1: the box %2 takes text of any length").arg(name, box->objectName());
    // Only plain labels without a buddy are checked, because a buddy label uses '&' as its
    // mnemonic and rich text uses it for entities.
    static const QRegularExpression ampersand(QStringLiteral("&(?!&)"));
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (!label->buddy() && !Qt::mightBeRichText(label->text()) && ampersand.match(label->text()).hasMatch())
            faults << QStringLiteral("%1: the label \"%2\" shows its '&'").arg(name, label->text());
    return faults;
}

void pressEscape(QWidget &window)
{
    // Falls back to the window itself when nothing in it has the focus.
    QWidget *focus = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(focus, Qt::Key_Escape);
}

QStringList columnTexts(const QTreeWidget *list, int column)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

} // namespace kest::test
