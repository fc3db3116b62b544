#pragma once

#include "practice/PrintDocument.h"

#include <QDialog>
#include <optional>

class QListWidget;
class QTreeWidget;

namespace kest::practice { struct Services; }

namespace kest::transmission {

// "ClaimsBuildReport": the files built, the claims of the file chosen, and
// the authority's acknowledgements and rejections of files.
class ClaimsBuildReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClaimsBuildReportWindow(practice::Services &services, QWidget *parent = nullptr);

    void showFiles();
    void showClaims();
    void showReportLines();
    // The chosen file's claims back to selected, or marked sent.
    void reselect();
    void markSent();
    void archiveLine();
    void showDetails();

private:
    std::optional<qint64> chosenFile();
    std::optional<practice::PrintDocument> fileToPrint();

    practice::Services &m_services;
    QListWidget *m_files;
    QTreeWidget *m_claims;
    QTreeWidget *m_reports;
};

} // namespace kest::transmission
