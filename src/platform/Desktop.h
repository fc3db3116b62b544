#pragma once

#include <QString>
#include <QUrl>

namespace kest::platform {

enum class WindowState { Normal, Minimised, Maximised, Hidden };

// Starting the practice's other programs and handing URLs and files to the
// desktop's default handlers.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Parameters are passed as one argument string, split as a shell would
    // split plain words (no shell is involved). False when it cannot start.
    virtual bool startProgram(const QString &program, const QString &parameters,
                              WindowState state = WindowState::Normal) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
    virtual bool openFile(const QString &path) = 0;
};

class QtDesktop final : public Desktop {
public:
    bool startProgram(const QString &program, const QString &parameters, WindowState state) override;
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;
};

} // namespace kest::platform
