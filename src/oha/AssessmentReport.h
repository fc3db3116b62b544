#pragma once

#include "practice/PrintDocument.h"

#include <QDate>

namespace kest::db { class Database; }

namespace kest::oha {

// "A Report on the dental health of:  " and the patient's name: the
// assessment's date and care provider, each risk area with its rating (an
// override shown as such) and the advice of the practice's table row that
// rated it, the overall rating, the recall and IC review intervals (overrides
// applied), and the care codes given with their month and year.
practice::PrintDocument assessmentReport(db::Database &db, int assessmentId, const QDate &printed);

} // namespace kest::oha
