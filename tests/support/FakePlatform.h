/*
 * Declares test implementations of the platform's prompter, clock, desktop, HTTP client and system
 * information. Each keeps its script or its record of calls in members that a test can read or
 * set. A test queues answers with the chainable answer methods and hands the object to the code
 * under test. Afterwards it checks shown(), texts(), started, opened or requested.
 */
#pragma once

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/HttpClient.h"
#include "platform/Prompter.h"
#include "platform/SystemInfo.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace kest::test {

// A prompter that answers from a script and records every message, so that a
// test can assert the exact words. Running out of answers fails loudly.
class ScriptedPrompter final : public platform::Prompter {
public:
    // Which prompter method produced a message.
    enum class Kind { Inform, YesNo, BeforeRemoving, YesNoCancel, Text, Password };
    struct Shown {
        Kind kind;
        QString text;
        QString title;
        platform::PromptIcon icon;
    };

    // Each method returns the prompter, so answers can chain, as in answerYes().answerText("x").
    ScriptedPrompter &answerYes() { m_answers.push_back(QStringLiteral("Yes")); return *this; }
    ScriptedPrompter &answerNo() { m_answers.push_back(QStringLiteral("No")); return *this; }
    ScriptedPrompter &answerCancel() { m_answers.push_back(QStringLiteral("Cancel")); return *this; }
    // The = prefix marks a typed answer; askText and askPassword give nullopt for any answer
    // without it.
    ScriptedPrompter &answerText(const QString &text) { m_answers.push_back(QStringLiteral("=") + text); return *this; }

    void inform(const QString &text, const QString &title, platform::PromptIcon icon) override;
    bool askYesNo(const QString &text, const QString &title, platform::PromptIcon icon) override;
    bool askBeforeRemoving(const QString &text, const QString &title) override;
    platform::Answer askYesNoCancel(const QString &text, const QString &title, platform::PromptIcon icon) override;
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) override;
    std::optional<QString> askPassword(const QString &prompt, const QString &title) override;

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    // Lets a test check that every scripted answer was asked for.
    bool allAnswersUsed() const { return m_answers.empty(); }
    // Drops both the recorded messages and any unused answers.
    void clear() { m_shown.clear(); m_answers.clear(); }

private:
    QString nextAnswer(const QString &question);
    std::deque<QString> m_answers;
    std::vector<Shown> m_shown;
};

class FixedClock final : public platform::Clock {
public:
    // Without an argument the clock stands at a fixed moment; set() moves it for tests that need
    // time to pass.
    explicit FixedClock(QDateTime now = QDateTime(QDate(2026, 12, 4), QTime(10, 30))) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }

private:
    QDateTime m_now;
};

class FakeDesktop final : public platform::Desktop {
public:
    struct Started {
        QString program;
        QString parameters;
    };
    bool startProgram(const QString &program, const QString &parameters, platform::WindowState) override;
    bool openUrl(const QUrl &url) override;
    bool openFile(const QString &path) override;

    // One entry for each successful startProgram call, in call order.
    std::vector<Started> started;
    QStringList opened;          // URLs and files handed to the default handler
    bool programsStart = true;   // false: every start fails
};

class FakeHttp final : public platform::HttpClient {
public:
    QString get(const QUrl &url, int timeoutMs) override;
    QHash<QString, QString> replies; // by path; a missing path replies empty
    // Every URL passed to get, as a full string, in call order.
    QStringList requested;
};

class FakeSystemInfo final : public platform::SystemInfo {
public:
    QString computerName() const override { return name; }
    // Returned by computerName; a test may assign another name.
    QString name = QStringLiteral("SURGERY-1");
};

} // namespace kest::test
