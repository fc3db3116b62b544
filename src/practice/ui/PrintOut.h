#pragma once

#include "practice/PrintDocument.h"

#include <QString>
#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;

// The one print facility: a PrintDocument laid out once with QTextDocument
// (letter head on the first page, tables whose caption row repeats on every
// page they run onto, a footer with the title, the date and "Page N of M")
// and sent to the print dialog, a preview or a PDF file. Windows print
// through here and nowhere else.
namespace kest::practice {

// The document laid out for the printer's page (its paint device and size).
std::unique_ptr<QTextDocument> layOut(const PrintDocument &document, QPrinter &printer);

// Paints every page of the document on the printer, each with its footer;
// false when the printer (or file) cannot be written to. With a window given,
// a long document shows its progress over that window.
bool render(const PrintDocument &document, QPrinter &printer, QWidget *progressParent = nullptr);

// The print dialog, then the printer chosen there; false when cancelled.
bool printWithDialog(const PrintDocument &document, QWidget *parent);
// The preview window, from which the user may print.
void preview(const PrintDocument &document, QWidget *parent);
// Writes the document as a PDF file; false when the file cannot be written.
bool savePdf(const PrintDocument &document, const QString &path, QWidget *progressParent = nullptr);

} // namespace kest::practice
