#include "FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

using namespace Qt::StringLiterals;

namespace FontSubstitutes {

void install()
{
    // "MS Sans Serif" has no metric twin; the sans face is the nearest look.
    QFont::insertSubstitution(u"Arial"_s, u"Liberation Sans"_s);
    QFont::insertSubstitution(u"MS Sans Serif"_s, u"Liberation Sans"_s);
    QFont::insertSubstitution(u"Times New Roman"_s, u"Liberation Serif"_s);
    QFont::insertSubstitution(u"Courier New"_s, u"Liberation Mono"_s);
}

QString family(const QString &name)
{
    // Every question asks again; the installed fonts do not change meanwhile.
    static QHash<QString, QString> known;
    if (const auto it = known.constFind(name); it != known.constEnd())
        return *it;
    // hasFamily() would ask fontconfig to resolve the name as an alias,
    // which is the very search this function spares. The installed list
    // also gives the family's own spelling (substitutes come lower-cased).
    const QStringList installed = QFontDatabase::families();
    const auto spelling = [&installed](const QString &f) {
        for (const QString &family : installed)
            if (family.compare(f, Qt::CaseInsensitive) == 0)
                return family;
        return QString();
    };
    QString chosen = spelling(name);
    for (const QString &twin : QFont::substitutes(name)) {
        if (!chosen.isEmpty())
            break;
        chosen = spelling(twin);
    }
    if (chosen.isEmpty())
        chosen = name;
    known.insert(name, chosen);
    return chosen;
}

}
