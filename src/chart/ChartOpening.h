#pragma once

#include "chart/ChartRows.h"
#include "chart/ToothMarks.h"

#include <QString>
#include <map>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// What happens when a chart opens, and how its stored rows become pictures.
namespace kest::chart {

// Runs the practice's own chart scripts ("pgDB1.sql", "pgDB2.sql" in the
// program folder) when they exist, makes sure `additionalFillings` exists
// and answers it. A non-zero value puts the other filling shapes on the
// chart's own palette.
qint64 prepareChart(const practice::Services &services);

// What the working chart index says of each graphic in each material
// (`Instructions`), by treatment index value: the palette's captions.
std::map<int, QString> chartInstructions(db::Database &db);

// The pictures of every tooth: the course's rows planned or completed, the
// earlier courses' completed rows as history.
using ChartPicture = std::map<QString, std::vector<ToothMark>>;
ChartPicture chartPicture(const std::vector<ChartRow> &courseRows, const std::vector<ChartRow> &historyRows);
// One tooth's picture from its rows of the course and the history on it.
std::vector<ToothMark> toothPicture(const std::vector<ChartRow> &toothRows, const std::vector<ChartRow> &historyRows,
                                    const QString &tooth);

} // namespace kest::chart
