/*
 * Declares the note-template dialog, whose public methods back its list and buttons; m_shownId
 * ties the form to a single stored template.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace kest::practice { struct Services; }

namespace kest::notes {

// "frmClinicalNotesCustom": the practitioners' note templates.
class NoteTemplatesWindow : public QDialog {
    Q_OBJECT
public:
    explicit NoteTemplatesWindow(practice::Services &services, QWidget *parent = nullptr);

    void showTemplate(int id);
    void newTemplate();
    void save();
    void deleteTemplate();

private:
    void fillList(int selectedId);

    practice::Services &m_services;
    // Id of the template in the form; 0 while a new one is being typed.
    int m_shownId = 0;
    QListWidget *m_list;
    QComboBox *m_practitioner;
    QLineEdit *m_title;
    QPlainTextEdit *m_text;
};

} // namespace kest::notes
