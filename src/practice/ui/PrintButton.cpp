/*
 * A split tool button whose click and menu send one document to the print dialog, the preview or a
 * PDF file. Each action calls the document source afresh, so the output reflects the window's data
 * at that moment. A nullopt from the source makes the action do nothing.
 */
#include "practice/ui/PrintButton.h"

#include "platform/Prompter.h"
#include "practice/ui/PrintOut.h"

#include <QDir>
#include <QFileDialog>
#include <QMenu>

namespace kest::practice {

PrintButton::PrintButton(platform::Prompter &prompter, DocumentSource source, QWidget *parent)
    : QToolButton(parent), m_prompter(prompter), m_source(std::move(source))
{
    setObjectName(QStringLiteral("Print"));
    setText(QStringLiteral("&Print..."));
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // With MenuButtonPopup, the main part of the button acts at once and only its arrow opens the
    // menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("&Print..."), this, &PrintButton::printDocument);
    menu->addAction(QStringLiteral("Print pre&view..."), this, &PrintButton::previewDocument);
    menu->addAction(QStringLiteral("Save as P&DF..."), this, &PrintButton::saveDocumentAsPdf);
    setMenu(menu);
    // A plain click does the same as the menu's first entry.
    connect(this, &QToolButton::clicked, this, &PrintButton::printDocument);
}

void PrintButton::printDocument()
{
    if (const std::optional<PrintDocument> document = m_source())
        printWithDialog(*document, window());
}

void PrintButton::previewDocument()
{
    if (const std::optional<PrintDocument> document = m_source())
        preview(*document, window());
}

void PrintButton::saveDocumentAsPdf()
{
    const std::optional<PrintDocument> document = m_source();
    if (!document)
        return;
    // Suggests the title as the file name in the home folder; a title "Day list" gives "Day
    // list.pdf" there.
    const QString suggested = QDir::home().filePath(document->title + QStringLiteral(".pdf"));
    const QString path = QFileDialog::getSaveFileName(window(), QStringLiteral("Save as PDF"), suggested,
                                                      QStringLiteral("PDF files (*.pdf)"));
    // An empty path means the dialog was cancelled, so nothing is written or reported.
    if (path.isEmpty())
        return;
    // Passing the window lets a long document show progress over it; success and failure are both
    // reported with the path in native separators.
    if (savePdf(*document, path, window()))
        m_prompter.inform(QStringLiteral("Saved to %1").arg(QDir::toNativeSeparators(path)), document->title);
    else
        m_prompter.inform(QStringLiteral("The PDF file could not be written to %1. Please choose another folder.")
                              .arg(QDir::toNativeSeparators(path)),
                          document->title, platform::PromptIcon::Warning);
}

} // namespace kest::practice
