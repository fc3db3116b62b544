/*
 * Checks what pressing Enter does in the real message boxes: the removal question must not answer
 * Yes, while an ordinary yes/no question does.
 */
#include "platform/ui/MessageBoxPrompter.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace kest;

// What Enter does in the program's question boxes.
class MessageBoxPrompterTest : public QObject {
    Q_OBJECT

    // Presses Enter in the question box once it shows.
    static void pressEnterInTheNextBox()
    {
        // The ask calls block in the box's own event loop, so a zero-delay timer queued beforehand
        // fires only once the box is showing and active.
        QTimer::singleShot(0, [] {
            QWidget *box = QApplication::activeModalWidget();
            QVERIFY(qobject_cast<QMessageBox *>(box));
            QTest::keyClick(box, Qt::Key_Return);
        });
    }

private slots:
    void enterNeverAnswersYesToARemoval()
    {
        platform::MessageBoxPrompter prompter;
        pressEnterInTheNextBox();
        // Enter on a removal question returns false; on the plain question that follows, the same
        // key returns true.
        QVERIFY(!prompter.askBeforeRemoving(QStringLiteral("Remove the crowns charted on UR6?"), QStringLiteral("Crowns")));
        pressEnterInTheNextBox();
        QVERIFY(prompter.askYesNo(QStringLiteral("Start a new course of treatment for this patient?"), {},
                                  platform::PromptIcon::Question));
    }
};
KEST_TEST(MessageBoxPrompterTest)

#include "MessageBoxPrompterTest.moc"
