#pragma once

#include "claims/ClaimForm.h"
#include "core/DateText.h"
#include "practice/ui/ColumnLimits.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace kest::practice {
class DateBox;
struct Services;
}

namespace kest::claims {

class ClaimForm;

// Ties the boxes of a window to the columns of a claim form: what the user
// enters goes into the form at once, and refresh() shows the form's values.
// Each box is named after its column; a text box takes no more than the column holds.
class FormBinding : public QObject {
    Q_OBJECT
public:
    FormBinding(practice::Services &services, ClaimForm &form, QObject *parent = nullptr);

    QLineEdit *text(const QString &column, QWidget *parent);
    QCheckBox *tick(const QString &column, const QString &caption, QWidget *parent);
    practice::DateBox *date(const QString &column, QWidget *parent, YearDigits year = YearDigits::Two);
    // A list of (shown text, stored value) entries; an empty first entry stands for none.
    QComboBox *choice(const QString &column, const std::vector<std::pair<QString, QString>> &entries, QWidget *parent);

    // Something else of the window to show again on refresh().
    void alsoOnRefresh(std::function<void()> show) { m_refreshers.push_back(std::move(show)); }
    void refresh();
    // Takes what is being typed in a date box now; false when one holds something that is not a date.
    bool commitDates();

signals:
    void edited();

private:
    practice::Services &m_services;
    ClaimForm &m_form;
    practice::ColumnLimits m_limits;
    std::vector<std::function<void()>> m_refreshers;
    std::vector<practice::DateBox *> m_dates;
};

} // namespace kest::claims
