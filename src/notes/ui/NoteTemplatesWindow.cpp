/*
 * Edits the practitioners' note templates, with a list of titles on the left and a form of
 * practitioner, title and text on the right for the template being shown. Picking a list item
 * loads that template into the form through showTemplate. New clears the form, Save writes it
 * through saveNoteTemplate and rebuilds the list with the saved id selected, and Delete removes
 * the shown template and clears the form. m_shownId is the id of the template in the form, and it
 * is what save and deleteTemplate act on. Every database step runs inside practice::tryAction
 * under a short label.
 */
#include "notes/ui/NoteTemplatesWindow.h"

#include "notes/ClinicalNotes.h"
#include "notes/NoteTemplates.h"
#include "people/ui/FormBoxes.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kest::notes {

NoteTemplatesWindow::NoteTemplatesWindow(practice::Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_list(new QListWidget(this)), m_practitioner(new QComboBox(this)),
      m_title(people::lineBox(QStringLiteral("Title"), this)), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmClinicalNotesCustom"));
    setWindowTitle(QStringLiteral("Clinical Note Templates"));
    m_list->setObjectName(QStringLiteral("Templates"));
    m_list->setMinimumWidth(220);
    m_practitioner->setObjectName(QStringLiteral("Practitioner"));
    m_text->setObjectName(QStringLiteral("MsgNote"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Practitioner"), m_practitioner);
    form->addRow(QStringLiteral("&Title"), m_title);
    form->addRow(QStringLiteral("Te&xt"), m_text);
    auto *columns = new QHBoxLayout;
    columns->addWidget(m_list);
    columns->addLayout(form, 1);
    const people::RecordButtons buttons = people::recordButtons(this);
    connect(buttons.newRecord, &QPushButton::clicked, this, &NoteTemplatesWindow::newTemplate);
    connect(buttons.save, &QPushButton::clicked, this, &NoteTemplatesWindow::save);
    connect(buttons.remove, &QPushButton::clicked, this, &NoteTemplatesWindow::deleteTemplate);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons.row);
    resize(760, 460);

    // The item is null when the list is cleared or deselected. Programmatic changes never get here
    // because fillList and newTemplate block the list's signals.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showTemplate(item->data(Qt::UserRole).toInt());
    });
    // The title box is capped at the width of the Title column. The practitioner box starts with a
    // blank entry carrying 0, which is what a template without a listed practitioner shows.
    practice::tryAction(m_services, QStringLiteral("note templates"), [this] {
        practice::ColumnLimits(m_services.db, QStringLiteral("tblClinicalNotesCustom")).limit(m_title, QStringLiteral("Title"));
        m_practitioner->addItem(QString(), 0);
        for (const Practitioner &p : practitioners(m_services.db))
            m_practitioner->addItem(p.shown, p.payrollId);
        // Passing 0 asks for no selection, so the form stays empty until an item is picked.
        fillList(0);
    });
}

void NoteTemplatesWindow::fillList(int selectedId)
{
    // Without the blocker, clearing the list and setting the current item would fire
    // currentItemChanged and reload the form from the database. After a save, the form therefore
    // keeps what was typed.
    QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const NoteTemplate &note : noteTemplates(m_services.db, 0)) {
        auto *item = new QListWidgetItem(note.title, m_list);
        item->setData(Qt::UserRole, note.id);
        if (note.id == selectedId)
            m_list->setCurrentItem(item);
    }
}

void NoteTemplatesWindow::showTemplate(int id)
{
    practice::tryAction(m_services, QStringLiteral("note templates"), [&] {
        // An id that is not found yields a default NoteTemplate, so the form is emptied and
        // m_shownId takes that default's id.
        const NoteTemplate note = noteTemplate(m_services.db, id).value_or(NoteTemplate{});
        m_shownId = note.id;
        m_title->setText(note.title);
        m_text->setPlainText(note.text);
        // findData returns -1 when the template's dentist is not in the box, and std::max turns
        // that into index 0, the blank entry.
        m_practitioner->setCurrentIndex(std::max(0, m_practitioner->findData(note.dentist)));
    });
}

void NoteTemplatesWindow::newTemplate()
{
    {
        // Signals are blocked so that deselecting does not call showTemplate.
        QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(nullptr);
    }
    // With id 0 the next save passes 0 as the template's id. The practitioner box is left on its
    // previous choice.
    m_shownId = 0;
    m_title->clear();
    m_text->clear();
    m_title->setFocus();
}

void NoteTemplatesWindow::save()
{
    practice::tryAction(m_services, QStringLiteral("save note template"), [this] {
        // The record holds the shown id, the title, the plain text and the chosen practitioner's
        // payroll id (0 for the blank entry).
        const std::optional<int> saved = saveNoteTemplate(
            m_services, {m_shownId, m_title->text(), m_text->toPlainText(), m_practitioner->currentData().toInt()});
        // An empty result means nothing was saved, so the form, the list and m_shownId stay as
        // they were.
        if (!saved)
            return;
        m_shownId = *saved;
        // Rebuilding the list selects the saved template without reloading the form, because
        // fillList blocks signals.
        fillList(*saved);
        m_services.prompter.inform(QStringLiteral("Template saved."), windowTitle());
    });
}

void NoteTemplatesWindow::deleteTemplate()
{
    // With no template shown there is nothing to delete, and nothing is asked.
    if (m_shownId == 0)
        return;
    practice::tryAction(m_services, QStringLiteral("delete note template"), [this] {
        // When deleteNoteTemplate returns false, the list and the form are left untouched.
        if (!deleteNoteTemplate(m_services, m_shownId))
            return;
        fillList(0);
        newTemplate();
    });
}

} // namespace kest::notes
