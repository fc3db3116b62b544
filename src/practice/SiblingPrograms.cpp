#include "practice/SiblingPrograms.h"

#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "practice/WorkstationSettings.h"

#include <QDir>

namespace kest::practice {

QString defaultProgramPath(const WorkstationSettings &settings, const QString &windowsFileName)
{
    QString name = windowsFileName;
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return QDir(settings.root()).filePath(name);
}

void startSystemUtilities(const WorkstationSettings &settings, platform::Desktop &desktop,
                          platform::Prompter &prompter)
{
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
    prompter.inform(QStringLiteral("Please relink to Server via System Utilities"), title,
                    platform::PromptIcon::Information);
    startSystemUtilities(settings, desktop, prompter);
}

} // namespace kest::practice
