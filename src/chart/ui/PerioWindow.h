#pragma once

#include "chart/Perio.h"

#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace kest::practice { struct Services; }

namespace kest::chart {

// "frmPerio" ("Current Perio Tooth"): the six probing sites of one tooth,
// each with its bleeding marker, and notes. Closing stores the record; a site
// holding what no probe reads is refused first, naming the site.
class PerioWindow : public QDialog {
    Q_OBJECT
public:
    PerioWindow(practice::Services &services, const ChartCourse &course, const QString &tooth, QWidget *parent = nullptr);

    void done(int result) override;

private:
    void showMarker(int site);
    bool sitesFit();

    practice::Services &m_services;
    PerioTooth m_tooth;
    std::array<QLineEdit *, 6> m_sites{};
    std::array<QToolButton *, 6> m_markers{};
    QPlainTextEdit *m_notes;
};

} // namespace kest::chart
