#pragma once

#include "practice/PrintDocument.h"

#include <QToolButton>
#include <functional>
#include <optional>

namespace kest::platform { class Prompter; }

namespace kest::practice {

// The Print button of a window that has a print-out: a click opens the print
// dialog; its menu also offers a preview and saving as a PDF file. The
// document is built when asked for; nullopt prints nothing.
class PrintButton : public QToolButton {
    Q_OBJECT
public:
    using DocumentSource = std::function<std::optional<PrintDocument>()>;

    PrintButton(platform::Prompter &prompter, DocumentSource source, QWidget *parent = nullptr);

    void printDocument();
    void previewDocument();
    // Asks for a file name, writes the PDF and says where it went.
    void saveDocumentAsPdf();

private:
    platform::Prompter &m_prompter;
    DocumentSource m_source;
};

} // namespace kest::practice
