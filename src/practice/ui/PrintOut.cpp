/*
 * Turns a PrintDocument into printed pages. layOut writes the letterhead, the title and each block
 * into a QTextDocument through Writer. It then binds the layout to the printer and sets the page
 * height less the room kept for the footer. render paints that document page by page, shifting and
 * clipping to each page's slice, and draws a footer under each page. printWithDialog, preview and
 * savePdf each set up an A4 high-resolution printer and then call render.
 */
#include "practice/ui/PrintOut.h"

#include "core/DateText.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace kest::practice {

namespace {

// Point sizes for each level of text; the footer uses one point less than the body.
constexpr qreal BodyPointSize = 9.5;
constexpr qreal HeadingPointSize = 12;
constexpr qreal TitlePointSize = 15;
constexpr qreal PracticeNamePointSize = 17;
// Applied to all four sides of the page, in millimetres.
constexpr qreal PageMarginMm = 15;
// Tables of this many rows take a second or more to lay out: the user is shown progress.
constexpr int LongDocumentRows = 300;
// Border colour of data tables.
const QColor RuleColour(0x9f, 0xb6, 0xd0);
// Background of a data table's caption row.
const QColor CaptionShade(0xe6, 0xee, 0xf7);

// Left serves both as its own case and as the fallback for any other value.
Qt::Alignment alignmentOf(Align align)
{
    switch (align) {
    case Align::Right: return Qt::AlignRight;
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

QTextCharFormat textFormat(qreal pointSize, bool bold = false)
{
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

QTextBlockFormat blockFormat(Qt::Alignment align, qreal spaceBefore = 0, qreal spaceAfter = 0)
{
    QTextBlockFormat format;
    format.setAlignment(align);
    format.setTopMargin(spaceBefore);
    format.setBottomMargin(spaceAfter);
    return format;
}

// A borderless table filling the page width, with each column's percentage proportional to its
// share: {3, 2} gives 60% and 40%. The share total divides, so callers keep it above zero.
QTextTableFormat plainTableFormat(const std::vector<int> &shares)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    int total = 0;
    for (int share : shares)
        total += share;
    QList<QTextLength> widths;
    for (int share : shares)
        widths << QTextLength(QTextLength::PercentageLength, 100.0 * share / total);
    format.setColumnWidthConstraints(widths);
    return format;
}

// Writes into a cell's first block, setting that block's alignment.
void writeCell(QTextTable *table, int row, int column, const QString &text, Qt::Alignment align,
               const QTextCharFormat &charFormat)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.setBlockFormat(blockFormat(align));
    cursor.insertText(text, charFormat);
}

// Appends the document's parts at one cursor. Each part leaves the cursor on a fresh left-aligned
// block after itself, so the next part starts clean.
class Writer {
public:
    explicit Writer(QTextDocument &document) : m_cursor(&document) {}

    void letterhead(const Letterhead &head)
    {
        // No name and no address means no letterhead at all, even when telephone, fax or e-mail
        // are set.
        if (head.name.isEmpty() && head.address.isEmpty())
            return;
        // Two cells: name and address on the left in 60% of the width, contact lines right-aligned
        // in the rest.
        QTextTable *table = m_cursor.insertTable(1, 2, plainTableFormat({3, 2}));
        QTextCursor left = table->cellAt(0, 0).firstCursorPosition();
        left.insertText(head.name, textFormat(PracticeNamePointSize, true));
        for (const QString &line : head.address) {
            left.insertBlock();
            left.insertText(line, textFormat(BodyPointSize));
        }
        QTextCursor right = table->cellAt(0, 1).firstCursorPosition();
        right.setBlockFormat(blockFormat(Qt::AlignRight));
        bool first = true;
        // Only contact lines with a value appear, one per block. The first one goes into the
        // cell's own block, so no empty line heads the column.
        for (const auto &[label, value] : {std::pair{QStringLiteral("Tel"), head.telephone},
                                           std::pair{QStringLiteral("Fax"), head.fax},
                                           std::pair{QStringLiteral("E-mail"), head.email}}) {
            if (value.isEmpty())
                continue;
            if (!first)
                right.insertBlock(blockFormat(Qt::AlignRight));
            right.insertText(label + QStringLiteral(": ") + value, textFormat(BodyPointSize));
            first = false;
        }
        leaveTable(table);
        // A rule separates the letterhead from the title.
        rule();
    }

    void title(const QString &text)
    {
        // Centres the current block, with 6 of spacing above and 10 below, before writing the
        // title into it.
        m_cursor.setBlockFormat(blockFormat(Qt::AlignHCenter, 6, 10));
        m_cursor.insertText(text, textFormat(TitlePointSize, true));
        m_cursor.insertBlock(blockFormat(Qt::AlignLeft));
    }

    // These four overloads make Writer the visitor for PrintBlock: std::visit picks one by the
    // block's alternative.
    void operator()(const PrintHeading &heading)
    {
        m_cursor.setBlockFormat(blockFormat(Qt::AlignLeft, 12, 4));
        m_cursor.insertText(heading.text, textFormat(HeadingPointSize, true));
        m_cursor.insertBlock(blockFormat(Qt::AlignLeft));
    }

    void operator()(const PrintParagraph &paragraph)
    {
        m_cursor.setBlockFormat(blockFormat(Qt::AlignLeft, 4, 4));
        m_cursor.insertText(paragraph.text, textFormat(BodyPointSize));
        m_cursor.insertBlock(blockFormat(Qt::AlignLeft));
    }

    // A label and value grid, with bold labels in a fifth of the width; an empty list writes
    // nothing.
    void operator()(const PrintFields &fields)
    {
        if (fields.fields.empty())
            return;
        QTextTable *table = m_cursor.insertTable(int(fields.fields.size()), 2, plainTableFormat({1, 4}));
        for (int row = 0; row < int(fields.fields.size()); ++row) {
            writeCell(table, row, 0, fields.fields[size_t(row)].first, Qt::AlignLeft, textFormat(BodyPointSize, true));
            writeCell(table, row, 1, fields.fields[size_t(row)].second, Qt::AlignLeft, textFormat(BodyPointSize));
        }
        leaveTable(table);
    }

    void operator()(const PrintTable &data)
    {
        const int columns = int(data.columns.size());
        if (columns == 0)
            return;
        std::vector<int> shares;
        for (const PrintTable::Column &column : data.columns)
            shares.push_back(std::max(1, column.share));
        QTextTableFormat format = plainTableFormat(shares);
        // Marking the first row as a header is what makes QTextDocument repeat the captions on
        // each page the table runs onto.
        format.setHeaderRowCount(1);
        format.setBorder(0.5);
        format.setBorderBrush(RuleColour);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        // Collapsed borders draw one line between neighbouring cells instead of two.
        format.setBorderCollapse(true);
        // One caption row plus data rows plus totals: 2 rows and 1 total give 4 rows.
        const int rows = 1 + int(data.rows.size() + data.totals.size());
        QTextTable *table = m_cursor.insertTable(rows, columns, format);
        for (int c = 0; c < columns; ++c) {
            const PrintTable::Column &column = data.columns[size_t(c)];
            QTextTableCellFormat shade;
            shade.setBackground(CaptionShade);
            table->cellAt(0, c).setFormat(shade);
            writeCell(table, 0, c, column.caption, alignmentOf(column.align), textFormat(BodyPointSize, true));
        }
        int row = 1;
        // Shared by data rows and totals, so row runs on from the last data row into the totals.
        // line.value(c) leaves a cell empty where a line has fewer entries than there are columns,
        // and extra entries are dropped.
        const auto writeRows = [&](const std::vector<QStringList> &lines, bool bold) {
            for (const QStringList &line : lines) {
                for (int c = 0; c < columns; ++c)
                    writeCell(table, row, c, line.value(c), alignmentOf(data.columns[size_t(c)].align),
                              textFormat(BodyPointSize, bold));
                ++row;
            }
        };
        writeRows(data.rows, false);
        writeRows(data.totals, true);
        leaveTable(table);
    }

private:
    // lastCursorPosition lies inside the table's last cell; moving to the next block puts the
    // cursor in the block after the table.
    void leaveTable(QTextTable *table)
    {
        m_cursor = table->lastCursorPosition();
        m_cursor.movePosition(QTextCursor::NextBlock);
    }

    // An empty block carrying a full-width trailing horizontal ruler, then a fresh block for what
    // follows.
    void rule()
    {
        QTextBlockFormat line = blockFormat(Qt::AlignLeft, 2, 6);
        line.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth, QTextLength(QTextLength::PercentageLength, 100));
        m_cursor.insertBlock(line);
        m_cursor.insertBlock(blockFormat(Qt::AlignLeft));
    }

    QTextCursor m_cursor;
};

// A4 size, equal margins, and the title as the job's document name, shared by print, preview and
// PDF.
void preparePrinter(QPrinter &printer, const PrintDocument &document)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(PageMarginMm, PageMarginMm, PageMarginMm, PageMarginMm), QPageLayout::Millimeter);
    printer.setDocName(document.title);
    printer.setCreator(QStringLiteral("Kest Dental"));
}

// The room the footer takes at the bottom of every page, in device pixels.
qreal footerHeight(QPrinter &printer)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(BodyPointSize - 1);
    // Two lines of the footer font, measured on the printer so the height is in its device pixels;
    // the footer text is drawn in the lower half of this room.
    return QFontMetricsF(font, &printer).height() * 2;
}

// How many table rows the document holds: what its layout time grows with.
int tableRowCount(const PrintDocument &document)
{
    // Only data rows count: captions, totals and field grids are left out.
    int rows = 0;
    for (const PrintBlock &block : document.blocks)
        if (const auto *table = std::get_if<PrintTable>(&block))
            rows += int(table->rows.size());
    return rows;
}

} // namespace

std::unique_ptr<QTextDocument> layOut(const PrintDocument &document, QPrinter &printer)
{
    auto text = std::make_unique<QTextDocument>();
    // The default font is the system font at body size; the character formats set sizes and
    // weights but no family.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(BodyPointSize);
    text->setDefaultFont(font);
    // No document margin, because the printer's page margins already frame the text.
    text->setDocumentMargin(0);
    {
        // Written whole before it is laid out: a layout kept up to date at
        // every cell makes a long table take minutes.
        Writer writer(*text);
        writer.letterhead(document.letterhead);
        writer.title(document.title);
        for (const PrintBlock &block : document.blocks)
            std::visit(writer, block);
    }
    // Laying out against the printer gives font metrics at its resolution rather than the
    // screen's.
    text->documentLayout()->setPaintDevice(&printer);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The layout's page is the printable area less the footer room, so text breaks before it
    // reaches the footer.
    text->setPageSize(QSizeF(page.width(), page.height() - footerHeight(printer)));
    return text;
}

bool render(const PrintDocument &document, QPrinter &printer, QWidget *progressParent)
{
    // Laying out is most of the time and gives no steps to count, so a long
    // document says what it is doing before it starts.
    std::unique_ptr<QProgressDialog> progress;
    // Progress shows only when a window is given and the data tables hold at least
    // LongDocumentRows rows. Preview passes no window, so it never shows progress.
    if (progressParent && tableRowCount(document) >= LongDocumentRows) {
        // A range of 0 to 0 gives a busy indicator, and the empty cancel text leaves out the
        // cancel button.
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Laying out %1...").arg(document.title), QString(),
                                                     0, 0, progressParent);
        progress->setWindowTitle(document.title);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->show();
        // Lets the dialog paint before the blocking layout begins.
        QCoreApplication::processEvents();
    }
    const std::unique_ptr<QTextDocument> text = layOut(document, printer);
    const QSizeF body = text->pageSize();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // Asking for the page count makes the document finish its layout, which is where the time
    // goes.
    const int pages = text->pageCount();
    QFont footerFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    footerFont.setPointSizeF(BodyPointSize - 1);
    // The footer's left part reads "<title> - printed <date>" when a print date is set, otherwise
    // the title alone.
    const QString footerLeft = document.printed.isValid()
        ? document.title + QStringLiteral(" - printed ") + toDisplayDate(document.printed)
        : document.title;

    QPainter painter;
    // begin fails when the printer or file cannot be opened; nothing is painted and the answer is
    // false.
    if (!painter.begin(&printer))
        return false;
    if (progress) {
        // Now that the pages are known, the busy indicator becomes a page count.
        progress->setRange(0, pages);
        progress->setLabelText(QStringLiteral("Printing %1...").arg(document.title));
    }
    for (int index = 0; index < pages; ++index) {
        if (progress)
            progress->setValue(index);
        // newPage comes before every page but the first, so no blank sheet leads.
        if (index > 0)
            printer.newPage();
        painter.save();
        // The laid-out document is one tall strip of pages of height body. Shifting up by index
        // pages and clipping to that slice paints only this page: index 2 puts document y from
        // 2·body to 3·body at the top of the sheet.
        painter.translate(0, -body.height() * index);
        const QRectF visible(0, body.height() * index, body.width(), body.height());
        painter.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext context;
        // The context's clip keeps the layout from drawing anything outside the same slice.
        context.clip = visible;
        text->documentLayout()->draw(&painter, context);
        // Restoring drops the shift and the clip, so the footer is placed in sheet coordinates.
        painter.restore();

        painter.setFont(footerFont);
        // The footer takes the lower half of the footer room at the foot of the sheet, with the
        // title line on the left and "Page N of M" on the right.
        const QRectF footer(0, page.height() - footerHeight(printer) / 2, page.width(), footerHeight(printer) / 2);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, footerLeft);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));
    }
    return painter.end();
}

bool printWithDialog(const PrintDocument &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print %1").arg(document.title));
    // A cancelled dialog prints nothing and answers false.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Renders to whichever printer the dialog settled on, with progress shown over the parent.
    return render(document, printer, parent);
}

void preview(const PrintDocument &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(document.title);
    // The preview asks for pages through paintRequested, and each request lays out and renders
    // afresh with no progress dialog. Capturing document by reference holds because exec blocks
    // until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *chosen) { render(document, *chosen); });
    dialog.exec();
}

bool savePdf(const PrintDocument &document, const QString &path, QWidget *progressParent)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    // If the path cannot be opened, begin fails inside render, so the answer is false.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return render(document, printer, progressParent);
}

} // namespace kest::practice
