// The workstation program.
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/DataFolder.h"
#include "shell/PracticeInstaller.h"
#include "shell/WorkstationSettings.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

using namespace kest;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kest Dental"));
    const QString folder = shell::dataFolder();
    shell::WorkstationSettings settings(shell::workstationSettingsPath(folder));
    int result = 0;
    try {
        std::unique_ptr<db::Database> db = shell::openWorkstationPractice(settings, folder);
        const db::ResultSet practice = db->query(QStringLiteral(
            "SELECT CONCAT_WS(' ', Forenames, Surname) AS Name FROM `Employee Data` WHERE Type = 'Practice' LIMIT 1"));
        QLabel window(QStringLiteral("<h2>%1</h2><p>%2 practice database <b>%3</b></p>")
                          .arg(practice.isEmpty() ? QStringLiteral("No practice set up")
                                                  : practice.first().text(u"Name").toHtmlEscaped(),
                               db->isEmbedded() ? QStringLiteral("Embedded") : QStringLiteral("Server"),
                               db->databaseName().toHtmlEscaped()));
        window.setWindowTitle(QStringLiteral("Kest"));
        window.setMargin(24);
        window.show();
        result = app.exec();
    } catch (const db::DbError &e) {
        QMessageBox::information(nullptr, QStringLiteral("Kest Dental"), e.message());
        result = 1;
    }
    db::shutdownEmbeddedServer();
    return result;
}
