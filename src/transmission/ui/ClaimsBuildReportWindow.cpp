/*
 * Lets the user browse the interchange files already built and the claims each file holds, act on
 * a whole file, and archive the authority's reply lines. Making a file row current drives
 * showClaims, which reads the file number kept on that row. reselect and markSent change the file
 * in the database and then re-read only the claims table, while archiveLine re-reads only the
 * report table. chosenFile is shared by the file actions and by printing, and it prompts the user
 * when no file row is current.
 */
#include "transmission/ui/ClaimsBuildReportWindow.h"

#include "claims/ClaimRecords.h"
#include "core/DateText.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"
#include "transmission/ClaimBuildReview.h"
#include "transmission/InterchangeWriter.h"
#include "transmission/ui/ClaimBuildDetailsWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::transmission {

namespace {

// Label passed to every practice::tryAction call in this window.
const QString Where = QStringLiteral("claims build report");

// Same set-up as claimList in ClaimLists, but without uniform row heights and without the change
// to the last section, so the last column of each table here keeps stretching.
QTreeWidget *grid(const QString &name, const QStringList &captions, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels(captions);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    return list;
}

} // namespace

ClaimsBuildReportWindow::ClaimsBuildReportWindow(practice::Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_files(new QListWidget(this)),
      m_claims(grid(QStringLiteral("Claims"), {QStringLiteral("Claim No"), QStringLiteral("Names"),
                                               QStringLiteral("Status"), QStringLiteral("Scale Fee"),
                                               QStringLiteral("Patient Charge")}, this)),
      m_reports(grid(QStringLiteral("Reports"), {QStringLiteral("Date"), QStringLiteral("Message")}, this))
{
    setObjectName(QStringLiteral("ClaimsBuildReport"));
    setWindowTitle(QStringLiteral("Claims Built"));
    m_files->setObjectName(QStringLiteral("Files"));
    m_files->setMaximumWidth(160);
    // Any change of the current file row, including a move by keyboard, reloads the claims table.
    connect(m_files, &QListWidget::currentRowChanged, this, &ClaimsBuildReportWindow::showClaims);
    // itemDoubleClicked carries the item and the column, but showDetails takes no arguments and
    // reads the current row instead.
    connect(m_claims, &QTreeWidget::itemDoubleClicked, this, &ClaimsBuildReportWindow::showDetails);

    // Makes a named button and connects it to a member function that takes no arguments, so each
    // action slot below is wired the same way.
    const auto button = [this](const char *caption, const char *name, void (ClaimsBuildReportWindow::*action)()) {
        auto *made = practice::namedButton(QString::fromLatin1(caption), QString::fromLatin1(name), this);
        connect(made, &QPushButton::clicked, this, action);
        return made;
    };
    auto *reselectButton = button("Send &Again", "Reselect", &ClaimsBuildReportWindow::reselect);
    auto *sentButton = button("Mark &Sent", "MarkSent", &ClaimsBuildReportWindow::markSent);
    auto *archive = button("&Archive Line", "Archive", &ClaimsBuildReportWindow::archiveLine);
    // Archive Line will not become the default button when it has focus, so Enter pressed there
    // does not archive a report line.
    archive->setAutoDefault(false);
    auto *details = button("&Details", "Details", &ClaimsBuildReportWindow::showDetails);
    // The print button asks fileToPrint for its document at each click, so printing follows
    // whichever file is current at that moment.
    auto *print = new practice::PrintButton(services.prompter, [this] { return fileToPrint(); }, this);
    print->setObjectName(QStringLiteral("Print"));
    print->setText(QStringLiteral("&Print"));
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    // Close rejects the dialog; no action in this window depends on the result code.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Files"), this), 0, 0);
    top->addWidget(new QLabel(QStringLiteral("Claims of the file"), this), 0, 1);
    top->addWidget(m_files, 1, 0);
    top->addWidget(m_claims, 1, 1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{reselectButton, sentButton, details, print})
        buttons->addWidget(widget);
    buttons->addStretch();
    buttons->addWidget(archive);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    // The file and claim tables take three parts of the height to the report table's one.
    layout->addLayout(top, 3);
    layout->addWidget(new QLabel(QStringLiteral("Acknowledgements and rejections"), this));
    layout->addWidget(m_reports, 1);
    layout->addLayout(buttons);
    resize(900, 600);
    // The files and report lines are loaded here. The claims table is filled only by showClaims,
    // when a file row becomes current.
    showFiles();
    showReportLines();
}

void ClaimsBuildReportWindow::showFiles()
{
    m_files->clear();
    practice::tryAction(m_services, Where, [&] {
        // Each row shows the interchange file name made from the file number, and keeps that
        // number under Qt::UserRole for showClaims and chosenFile.
        for (qint64 file : builtFileNumbers(m_services.db)) {
            auto *item = new QListWidgetItem(interchangeFileName(file), m_files);
            item->setData(Qt::UserRole, file);
        }
    });
}

void ClaimsBuildReportWindow::showClaims()
{
    m_claims->clear();
    // With no current file row, the claims table is left empty without any prompt, unlike
    // chosenFile.
    const std::optional<qint64> file = m_files->currentItem() ? std::optional<qint64>(
                                                                    m_files->currentItem()->data(Qt::UserRole).toLongLong())
                                                              : std::nullopt;
    if (!file)
        return;
    practice::tryAction(m_services, Where, [&] {
        for (const BuiltClaim &claim : claimsOfFile(m_services.db, *file)) {
            auto *item = new QTreeWidgetItem(m_claims, {claim.claimText, claim.names, claims::claimStatusText(claim.status),
                                                        claim.scaleFee.toDisplay(), claim.patientCharges.toDisplay()});
            // The claim number kept on column 0 is what showDetails opens. Columns 3 and 4 hold
            // the scale fee and patient charge amounts and are right aligned.
            item->setData(0, Qt::UserRole, claim.claimNo);
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
            item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
    // Columns are sized after filling, so their widths follow the claims of this file only.
    m_claims->header()->resizeSections(QHeaderView::ResizeToContents);
}

void ClaimsBuildReportWindow::showReportLines()
{
    m_reports->clear();
    practice::tryAction(m_services, Where, [&] {
        for (const FileReportLine &line : fileReportLines(m_services.db)) {
            auto *item = new QTreeWidgetItem(m_reports, {toDisplayDate(line.date), line.message});
            // The report line id kept under Qt::UserRole is what archiveLine passes to
            // archiveReportLine.
            item->setData(0, Qt::UserRole, line.id);
        }
    });
}

// Returns the current file number. When there is none, it tells the user to pick one, moves focus
// to the file list and returns nothing, and reselect, markSent and printing stop there.
std::optional<qint64> ClaimsBuildReportWindow::chosenFile()
{
    if (QListWidgetItem *item = m_files->currentItem())
        return item->data(Qt::UserRole).toLongLong();
    m_services.prompter.inform(QStringLiteral("Please select as File first"));
    m_files->setFocus();
    return std::nullopt;
}

void ClaimsBuildReportWindow::reselect()
{
    if (const std::optional<qint64> file = chosenFile()) {
        practice::tryAction(m_services, Where, [&] { reselectFile(m_services.db, *file); });
        // Only the claims table is reloaded, since it holds the status column; the file list is
        // not read again.
        showClaims();
    }
}

void ClaimsBuildReportWindow::markSent()
{
    if (const std::optional<qint64> file = chosenFile()) {
        practice::tryAction(m_services, Where, [&] { markFileSent(m_services.db, *file); });
        showClaims();
    }
}

void ClaimsBuildReportWindow::archiveLine()
{
    QTreeWidgetItem *line = m_reports->currentItem();
    // With no current report line, nothing happens and no message is shown.
    if (!line)
        return;
    practice::tryAction(m_services, Where,
                        [&] { archiveReportLine(m_services.db, line->data(0, Qt::UserRole).toLongLong()); });
    // The table is reloaded after the attempt, so it shows what the database now holds whether or
    // not the line was archived.
    showReportLines();
}

void ClaimsBuildReportWindow::showDetails()
{
    if (QTreeWidgetItem *claim = m_claims->currentItem()) {
        // Opens the build details of the current claim as a modal dialog; nothing is reloaded
        // after it closes.
        ClaimBuildDetailsWindow details(m_services, claim->data(0, Qt::UserRole).toLongLong(), this);
        details.exec();
    }
}

std::optional<practice::PrintDocument> ClaimsBuildReportWindow::fileToPrint()
{
    // The document stays empty when no file is chosen or when builtFileDocument does not assign
    // it, and the print button then gets no document.
    std::optional<practice::PrintDocument> document;
    if (const std::optional<qint64> file = chosenFile())
        practice::tryAction(m_services, Where, [&] { document = builtFileDocument(m_services, *file); });
    return document;
}

} // namespace kest::transmission
