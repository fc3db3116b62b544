/*
 * Starts the practice's other programs from paths held in the workstation settings, falling back
 * to a path under the program folder. When a start fails, startSiblingProgram and
 * startSystemUtilities answer it with an informational prompt that names the setting or command to
 * use.
 */
#include "practice/SiblingPrograms.h"

#include "db/DiagnosticLog.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/WorkstationSettings.h"

#include <QDir>

namespace kest::practice {

QString defaultProgramPath(const WorkstationSettings &settings, const QString &windowsFileName)
{
    QString name = windowsFileName;
    // The suffix is matched without case, so "Recall.EXE" and "Recall.exe" both become
    // "<Root>/Recall"; other names are kept whole.
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return QDir(settings.root()).filePath(name);
}

bool startSiblingProgram(const Services &services, const QString &caption, const QString &item,
                         const QString &defaultPath, const QString &parameters, platform::WindowState state)
{
    const QString configured = services.workstation.getLocalText(item);
    const QString program = configured.isEmpty() ? defaultPath : configured;
    // When neither the item nor a default path is set, the program is empty, so the start is
    // skipped and the code goes straight to the report.
    if (!program.isEmpty() && services.desktop.startProgram(program, parameters, state))
        return true;
    services.log.write(QStringLiteral("programs"), QStringLiteral("could not start \"%1\" for %2").arg(program, item));
    // The message names the cause: no setting at all, or the configured path that failed. A failed
    // default path is reported as not set.
    const QString now = configured.isEmpty() ? QStringLiteral("it is not set")
                                             : QStringLiteral("\"%1\" cannot be started").arg(configured);
    services.prompter.inform(QStringLiteral("\u00AB%1\u00BB is not set up on this workstation.\n\n"
                                            "The workstation setting \"%2\" names its program; %3. Set it with\n"
                                            "    kest-admin setting %2 PROGRAM")
                                 .arg(caption, item, now),
                             caption, platform::PromptIcon::Information);
    return false;
}

void startSystemUtilities(const WorkstationSettings &settings, platform::Desktop &desktop,
                          platform::Prompter &prompter)
{
    // Only the workstation item is tried, with no default path, so an unset item always leads to
    // the linking instructions.
    if (settings.runLocalProgram(QString::fromLatin1(SystemUtilitiesItem), {}, desktop))
        return;
    prompter.inform(QStringLiteral("System Utilities is not set up on this workstation.\n\n"
                                   "Link the workstation to its practice database with\n"
                                   "    kest-admin link --embedded\n"
                                   "or\n"
                                   "    kest-admin link --server HOST[:PORT] --database NAME --user USER\n"
                                   "then start Kest Dental again. A new practice database is made only by\n"
                                   "    kest-admin init"),
                    QStringLiteral("System Utilities"), platform::PromptIcon::Information);
}

void relinkToServer(const WorkstationSettings &settings, platform::Desktop &desktop, platform::Prompter &prompter,
                    const QString &title)
{
    // The relink request is shown before System Utilities starts, so the user reads it first.
    prompter.inform(QStringLiteral("Please relink to Server via System Utilities"), title,
                    platform::PromptIcon::Information);
    startSystemUtilities(settings, desktop, prompter);
}

} // namespace kest::practice
