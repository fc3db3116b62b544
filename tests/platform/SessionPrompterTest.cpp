/*
 * Checks SessionPrompter, which passes questions and messages to a user prompter until the session
 * ends. From then on it shows nothing, answers as Esc would, with No, Cancel or no text, and
 * writes each skipped item to the diagnostic log. It also covers a question that is open when the
 * session ends, whose real answer must be discarded. The log lives in a temporary folder, and
 * logText reads it back as UTF-8.
 */
#include "platform/SessionPrompter.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using platform::Answer;
using platform::SessionPrompter;

namespace {

// A user whose question box is closed because the session ends while it is open.
class UserLeavingMidQuestion final : public platform::Prompter {
public:
    // Must be set before any question is asked; the last case points it at the prompter under
    // test.
    SessionPrompter *session = nullptr;
    void inform(const QString &, const QString &, platform::PromptIcon) override {}
    bool askYesNo(const QString &, const QString &, platform::PromptIcon) override
    {
        // Ends the session while the question is still open and then answers Yes, an answer
        // SessionPrompter must discard.
        session->endSession();
        return true;
    }
    bool askBeforeRemoving(const QString &, const QString &) override
    {
        session->endSession();
        return true;
    }
    Answer askYesNoCancel(const QString &, const QString &, platform::PromptIcon) override
    {
        session->endSession();
        return Answer::Yes;
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> askPassword(const QString &, const QString &) override { return {}; }
};

} // namespace

class SessionPrompterTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;
    // Built from m_folder, so m_folder must stay declared above it for the folder to exist first.
    db::DiagnosticLog m_log{m_folder.filePath(QStringLiteral("diagnostic.log"))};

    QString logText() const
    {
        QFile file(m_log.path());
        // An unreadable or missing log reads as empty text, so the contains checks then fail.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void theUserAnswersUntilTheSessionEnds()
    {
        test::ScriptedPrompter user;
        SessionPrompter prompter(user, m_log);
        // Three answers for the three questions; the message uses none but is still shown, making
        // four items.
        user.answerYes().answerYes().answerText(QStringLiteral("Ashworth"));
        QVERIFY(prompter.askYesNo(QStringLiteral("Keep Message?"), {}, platform::PromptIcon::Question));
        QCOMPARE(prompter.askYesNoCancel(QStringLiteral("Save?"), {}, platform::PromptIcon::Question), Answer::Yes);
        QCOMPARE(prompter.askText(QStringLiteral("Surname"), {}, {}), std::optional<QString>(QStringLiteral("Ashworth")));
        prompter.inform(QStringLiteral("Saved."), {}, platform::PromptIcon::Information);
        QCOMPARE(user.shown().size(), size_t(4));
        QVERIFY(!prompter.sessionEnded());
    }

    void afterTheSessionEndsNothingIsShownAndEscAnswers()
    {
        test::ScriptedPrompter user; // no answers: a question reaching it would throw
        SessionPrompter prompter(user, m_log);
        // Ended before anything is asked, so every call below must be settled without reaching the
        // user.
        prompter.endSession();
        QVERIFY(!prompter.askYesNo(QStringLiteral("Do you wish to add Patient Notes before leaving clinical Charting?"),
                                   {}, platform::PromptIcon::Question));
        QCOMPARE(prompter.askYesNoCancel(QStringLiteral("Do you want to save the changes to the claim form?"), {},
                                         platform::PromptIcon::Question),
                 Answer::Cancel);
        QCOMPARE(prompter.askText(QStringLiteral("Reason"), {}, {}), std::nullopt);
        QCOMPARE(prompter.askPassword(QStringLiteral("Practice password"), {}), std::nullopt);
        prompter.inform(QStringLiteral("The claim form was saved."), {}, platform::PromptIcon::Information);
        QVERIFY(user.shown().empty());
        const QString log = logText();
        QVERIFY(log.contains(QStringLiteral("answered No: Do you wish to add Patient Notes before leaving clinical Charting?")));
        QVERIFY(log.contains(QStringLiteral("answered Cancel: Do you want to save the changes to the claim form?")));
        QVERIFY(log.contains(QStringLiteral("answered Cancel: Practice password")));
        QVERIFY(log.contains(QStringLiteral("not shown: The claim form was saved.")));
    }

    void aQuestionOpenWhenTheSessionEndsGetsTheEscAnswer()
    {
        UserLeavingMidQuestion user;
        SessionPrompter prompter(user, m_log);
        user.session = &prompter;
        // The first call ends the session from inside the open question, so its Yes becomes No.
        // The later calls never reach the user and get No and Cancel.
        QVERIFY(!prompter.askBeforeRemoving(QStringLiteral("Delete claim 000042?"), {}));
        QVERIFY(!prompter.askYesNo(QStringLiteral("Keep Message?"), {}, platform::PromptIcon::Question));
        QCOMPARE(prompter.askYesNoCancel(QStringLiteral("Save the changes?"), {}, platform::PromptIcon::Question),
                 Answer::Cancel);
        QVERIFY(logText().contains(QStringLiteral("answered No: Delete claim 000042?")));
        QVERIFY(logText().contains(QStringLiteral("answered No: Keep Message?")));
    }
};
KEST_TEST(SessionPrompterTest)

#include "SessionPrompterTest.moc"
