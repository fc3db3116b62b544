/*
 * Implements test doubles for the platform interfaces. The prompter records every message and
 * pulls its answers from a queue, while the desktop and the HTTP client record what was asked of
 * them instead of acting on it. Answers are plain strings, and typed answers carry a leading =, so
 * any other scripted answer acts as a cancelled text prompt.
 */
#include "support/FakePlatform.h"

#include <QTest>
#include <stdexcept>

namespace kest::test {

// Answers are used strictly in order. An empty script throws std::logic_error naming the question,
// so a test that prompts more often than expected fails instead of receiving an invented answer.
QString ScriptedPrompter::nextAnswer(const QString &question)
{
    if (m_answers.empty())
        throw std::logic_error("ScriptedPrompter has no answer left for: " + question.toStdString());
    QString answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

// Informing takes no answer from the script.
void ScriptedPrompter::inform(const QString &text, const QString &title, platform::PromptIcon icon)
{
    m_shown.push_back({Kind::Inform, text, title, icon});
}

bool ScriptedPrompter::askYesNo(const QString &text, const QString &title, platform::PromptIcon icon)
{
    m_shown.push_back({Kind::YesNo, text, title, icon});
    // Any answer other than Yes, including Cancel or a typed answer, counts as no.
    return nextAnswer(text) == QLatin1String("Yes");
}

bool ScriptedPrompter::askBeforeRemoving(const QString &text, const QString &title)
{
    m_shown.push_back({Kind::BeforeRemoving, text, title, platform::PromptIcon::Question});
    return nextAnswer(text) == QLatin1String("Yes");
}

platform::Answer ScriptedPrompter::askYesNoCancel(const QString &text, const QString &title, platform::PromptIcon icon)
{
    m_shown.push_back({Kind::YesNoCancel, text, title, icon});
    const QString answer = nextAnswer(text);
    // Yes and No map directly; any other answer, such as Cancel or a typed one, gives Cancel.
    return answer == QLatin1String("Yes") ? platform::Answer::Yes
         : answer == QLatin1String("No")  ? platform::Answer::No
                                          : platform::Answer::Cancel;
}

// Only answers queued by answerText start with =, and the rest after it is the typed text. So
// answerText("") gives an empty string, while answerNo or answerCancel gives nullopt, as a closed
// box would. The initial value is ignored.
std::optional<QString> ScriptedPrompter::askText(const QString &prompt, const QString &title, const QString &)
{
    m_shown.push_back({Kind::Text, prompt, title, platform::PromptIcon::None});
    const QString answer = nextAnswer(prompt);
    if (!answer.startsWith(QLatin1Char('=')))
        return std::nullopt;
    return answer.mid(1);
}

std::optional<QString> ScriptedPrompter::askPassword(const QString &prompt, const QString &title)
{
    m_shown.push_back({Kind::Password, prompt, title, platform::PromptIcon::None});
    const QString answer = nextAnswer(prompt);
    if (!answer.startsWith(QLatin1Char('=')))
        return std::nullopt;
    return answer.mid(1);
}

// The text of every message shown, in the order shown, for checking exact wording.
QStringList ScriptedPrompter::texts() const
{
    QStringList all;
    for (const Shown &s : m_shown)
        all << s.text;
    return all;
}

// Starting fails and records nothing when programsStart is false or no program is named; the
// window state is ignored.
bool FakeDesktop::startProgram(const QString &program, const QString &parameters, platform::WindowState)
{
    if (!programsStart || program.isEmpty())
        return false;
    started.push_back({program, parameters});
    return true;
}

bool FakeDesktop::openUrl(const QUrl &url)
{
    // Opening a URL or a file always succeeds and only records what was passed.
    opened << url.toString();
    return true;
}

bool FakeDesktop::openFile(const QString &path)
{
    opened << path;
    return true;
}

// Replies are looked up by the URL's path alone, so host and query don't matter, and an unknown
// path gives an empty string. Every URL is recorded whole, and the timeout is ignored.
QString FakeHttp::get(const QUrl &url, int)
{
    requested << url.toString();
    return replies.value(url.path());
}

} // namespace kest::test
