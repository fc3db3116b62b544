/*
 * Links an assessment's coded columns to the practice's option lists, reads those lists, and reads
 * and writes the "+"-ended text that multi-code columns use. optionListNames is the gate:
 * optionListOf returns empty and optionList throws for any name outside it. codesOfList and
 * codeListText undo each other for well-formed texts, and toggledCode passes a text through both.
 */
#include "oha/OptionLists.h"

#include "practice/PracticeSettings.h"

#include <algorithm>
#include <stdexcept>

namespace kest::oha {

namespace {

const QChar CodeEnd = QLatin1Char('+');

} // namespace

const QStringList &optionListNames()
{
    // Built on first call and shared by every caller afterwards; names match exactly, case
    // included.
    static const QStringList names{
        QStringLiteral("adcacat"),          QStringLiteral("caretreareq"),      QStringLiteral("caripres"),
        QStringLiteral("curprodes"),        QStringLiteral("icmintovrireaval"), QStringLiteral("icmreqreason"),
        QStringLiteral("ohatyp"),           QStringLiteral("patatt"),           QStringLiteral("patchoi"),
        QStringLiteral("patfactor"),        QStringLiteral("plaqcon"),          QStringLiteral("preiopatfactor"),
        QStringLiteral("ragcarovrireaval"), QStringLiteral("ragperovrireaval"), QStringLiteral("ragstovrireaval"),
        QStringLiteral("ragtsovrireaval"),  QStringLiteral("recintovrireaval"), QStringLiteral("referralSpecialty"),
        QStringLiteral("referredto"),       QStringLiteral("refreas"),          QStringLiteral("reslev"),
        QStringLiteral("softisass"),        QStringLiteral("stattoo"),          QStringLiteral("stattoosurf"),
        QStringLiteral("stpatfactor"),      QStringLiteral("toosurlos"),        QStringLiteral("treaprob"),
        QStringLiteral("tslpatfactor")};
    return names;
}

QString optionListOf(const QString &column)
{
    // Only periopatfactor is renamed, to the list stored as preiopatfactor; every other column
    // must itself be a list name.
    const QString list = column == QLatin1String("periopatfactor") ? QStringLiteral("preiopatfactor") : column;
    return optionListNames().contains(list) ? list : QString();
}

std::vector<Option> optionList(db::Database &db, const QString &list)
{
    if (!optionListNames().contains(list))
        throw std::invalid_argument("not an option list: " + list.toStdString());
    std::vector<Option> options;
    for (const practice::GlobalListEntry &entry : practice::getGlobalList(db, list))
        options.push_back({int(entry.number), entry.text});
    return options;
}

QString captionOf(const std::vector<Option> &options, int code)
{
    const auto found = std::find_if(options.begin(), options.end(), [code](const Option &o) { return o.code == code; });
    return found == options.end() ? QString() : found->caption;
}

QList<int> codesOfList(QStringView list)
{
    QList<int> codes;
    // Empty parts are skipped and parts that are not whole numbers are dropped, so "1+x+3" gives 1
    // and 3, and "1+3" without the final "+" still gives both.
    for (QStringView part : list.split(CodeEnd, Qt::SkipEmptyParts)) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        if (ok)
            codes.append(code);
    }
    return codes;
}

QString codeListText(const QList<int> &codes)
{
    QString text;
    for (int code : codes)
        text += QString::number(code) + CodeEnd;
    return text;
}

QString toggledCode(const QString &list, int code)
{
    // Toggling 3 in "1+3+" gives "1+"; toggling 2 gives "1+3+2+", with the new code last. Repeats
    // of the code are all removed together.
    QList<int> codes = codesOfList(list);
    if (codes.contains(code))
        codes.removeAll(code);
    else
        codes.append(code);
    return codeListText(codes);
}

} // namespace kest::oha
