#pragma once

// The shape rules of the source tree: includes point down the subsystem order,
// domain files never reach a window, windows never hold SQL.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kest::test {

// Where a file of src/ sits: its subsystem folder and whether it is a window file.
struct SourcePlace {
    QString subsystem;
    bool ui = false;
};

// "chart/ui/MouthWindow.cpp" -> {chart, ui}; a path outside any subsystem
// folder gives nothing.
std::optional<SourcePlace> placeOf(const QString &relativePath);

// The subsystem's height in the order; unknown folders have none.
std::optional<int> levelOf(const QString &subsystem);

// Answers whether <Header> names a widget header (a header of Qt Widgets).
using WidgetHeaderTest = std::function<bool(const QString &header)>;

// Every broken rule in one file's text, one line each ("line 12: ...").
QStringList ruleBreaches(const QString &relativePath, const QString &text, const WidgetHeaderTest &isWidgetHeader);

} // namespace kest::test
