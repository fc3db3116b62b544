/*
 * A line edit with a drop button and a popup list view over PatientListModel. Typing filters the
 * model and opens the popup, and choosing a row stores its payroll id and emits patientChosen. The
 * widget filters events of both the edit and the popup: keys on the edit may open the list, while
 * keys on the list choose, close, move, or are passed back to the edit as typing. Whenever the
 * popup hides, the edit text is reset to the chosen patient's text, so filter text never stays
 * behind; m_payrollId is the state that showList, choose and showChosen share.
 */
#include "people/ui/PatientPickList.h"

#include "people/People.h"
#include "practice/ui/ColumnLimits.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QToolButton>

namespace kest::people {

namespace {

// Upper bound on the popup's height, counted in rows.
constexpr int VisibleRows = 14;

} // namespace

PatientPickList::PatientPickList(db::Database &db, PatientListModel::Order order, QWidget *parent)
    : QWidget(parent),
      m_model(new PatientListModel(db, order, this)),
      m_edit(new QLineEdit(this)),
      m_dropButton(new QToolButton(this)),
      m_list(new QListView(this))
{
    m_edit->setPlaceholderText(order == PatientListModel::Order::ByNumber ? QStringLiteral("Type a number or surname")
                                                                          : QStringLiteral("Type a surname or number"));
    m_edit->setClearButtonEnabled(true);
    // The box takes no more characters than the Surname column holds.
    practice::ColumnLimits(db, PeopleTable).limit(m_edit, QStringLiteral("Surname"));
    m_edit->installEventFilter(this);
    // Focusing the widget focuses the edit.
    setFocusProxy(m_edit);

    m_dropButton->setArrowType(Qt::DownArrow);
    // Clicking the button leaves keyboard focus in the edit.
    m_dropButton->setFocusPolicy(Qt::NoFocus);
    m_dropButton->setToolTip(QStringLiteral("Show every patient"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_dropButton);

    // As a Qt::Popup the list is a separate top-level window that closes when the user clicks
    // outside it, and that closing reaches the Hide handling in eventFilter.
    m_list->setWindowFlags(Qt::Popup);
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);

    connect(m_edit, &QLineEdit::textEdited, this, &PatientPickList::narrowTo);
    connect(m_dropButton, &QToolButton::clicked, this, [this] {
        // The filter is cleared before showing, so the button always opens the whole list.
        m_model->setFilter({});
        showList();
    });
    connect(m_list, &QListView::clicked, this, &PatientPickList::choose);
}

void PatientPickList::setPayrollId(int payrollId)
{
    m_payrollId = payrollId;
    // Only rewrites the box; patientChosen is not emitted.
    showChosen();
}

void PatientPickList::reload()
{
    m_model->reload();
}

void PatientPickList::narrowTo(const QString &text)
{
    m_model->setFilter(text);
    showList();
}

void PatientPickList::showList()
{
    // When the chosen patient is not among the filtered rows (rowOf below 0), or none is chosen,
    // the first row becomes current.
    const int chosenRow = m_model->rowOf(m_payrollId);
    m_list->setCurrentIndex(m_model->index(chosenRow >= 0 ? chosenRow : 0));
    placeList();
    m_list->show();
    // Scrolling happens after show and placeList, once the list has its final geometry.
    m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtTop);
}

void PatientPickList::placeList()
{
    // As tall as its rows, up to VisibleRows; below the box, or above it when
    // the screen ends first.
    const int rowHeight = m_model->rowCount() > 0 ? m_list->sizeHintForRow(0) : fontMetrics().height() + 4;
    // Example: 3 matches give 3 rows, 0 matches still give 1 row, and 200 matches are capped at
    // 14.
    const int rows = qBound(1, m_model->rowCount(), VisibleRows);
    // The popup is at least 520 pixels wide, or as wide as the widget if wider; the height adds
    // the frame on both sides.
    const QSize size(qMax(width(), 520), rowHeight * rows + 2 * m_list->frameWidth());
    QPoint topLeft = mapToGlobal(QPoint(0, height()));
    // If the popup would run past the bottom of the screen's available area, it is moved to end at
    // the widget's top edge instead.
    if (const QScreen *screen = this->screen(); screen && topLeft.y() + size.height() > screen->availableGeometry().bottom())
        topLeft.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    m_list->setGeometry(QRect(topLeft, size));
}

void PatientPickList::hideList()
{
    m_list->hide();
    m_edit->setFocus();
}

void PatientPickList::choose(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The payroll id is stored before hideList, so the Hide handling shows the newly chosen
    // patient's text before any receiver of patientChosen runs.
    m_payrollId = index.data(PatientListModel::PayrollIdRole).toInt();
    hideList();
    emit patientChosen(m_payrollId);
}

void PatientPickList::showChosen()
{
    // A payroll id of 0 means none chosen and empties the box.
    m_edit->setText(m_payrollId != 0 ? m_model->textOf(m_payrollId) : QString());
    // Puts the cursor at the start so the beginning of a long text stays visible.
    m_edit->setCursorPosition(0);
}

bool PatientPickList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::Hide) {
        // However the list closes, the box shows the chosen patient again.
        showChosen();
        // Returning false lets the list finish its own hide handling.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == m_edit) {
        // Only F4 and Down are consumed on the edit; every other key goes on to the edit normally.
        const bool opens = key == Qt::Key_F4 || key == Qt::Key_Down;
        if (opens)
            showList();
        return opens;
    }
    if (watched != m_list)
        return QWidget::eventFilter(watched, event);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        // An invalid current index makes choose return early, so the list stays open.
        choose(m_list->currentIndex());
        return true;
    case Qt::Key_Escape:
        hideList();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false; // the list moves its own selection
    default:
        // Anything else is typing, which goes on in the box.
        QApplication::sendEvent(m_edit, event);
        return true;
    }
}

} // namespace kest::people
