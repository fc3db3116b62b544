#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>
#include <variant>
#include <vector>

namespace kest::db { class Database; }

// What a print-out says, laid out later by the one print facility
// (practice/ui/PrintOut.h) for the print dialog, a preview or a PDF file.
// Every document of the system is built as one of these by its domain code.
namespace kest::practice {

// The practice's heading at the top of the first page.
struct Letterhead {
    QString name;
    QStringList address;     // the lines that have text, town and postcode among them
    QString telephone;
    QString fax;
    QString email;
};

// From the practice's own row of `Employee Data` (`Type` "Practice"); empty
// when the practice has none.
Letterhead practiceLetterhead(db::Database &db);

enum class Align { Left, Right, Centre };

struct PrintHeading {
    QString text;
};

struct PrintParagraph {
    QString text;
};

// "Label: value" lines, e.g. the patient and account a statement is for.
struct PrintFields {
    std::vector<std::pair<QString, QString>> fields;
};

// A table whose caption row is repeated on every page it runs onto.
struct PrintTable {
    struct Column {
        QString caption;
        Align align = Align::Left;
        int share = 1;       // of the page's width, relative to the other columns
    };
    std::vector<Column> columns;
    std::vector<QStringList> rows;
    std::vector<QStringList> totals;   // closing rows, in bold
};

using PrintBlock = std::variant<PrintHeading, PrintParagraph, PrintFields, PrintTable>;

struct PrintDocument {
    QString title;           // under the letter head, in each page's footer and as the PDF's title
    Letterhead letterhead;
    QDate printed;           // in each page's footer
    std::vector<PrintBlock> blocks;

    void addHeading(const QString &text) { blocks.emplace_back(PrintHeading{text}); }
    void addParagraph(const QString &text) { blocks.emplace_back(PrintParagraph{text}); }
    void addFields(std::vector<std::pair<QString, QString>> fields) { blocks.emplace_back(PrintFields{std::move(fields)}); }
    void addTable(PrintTable table) { blocks.emplace_back(std::move(table)); }
};

} // namespace kest::practice
