#include "FontSubstitutes.h"

#include <QFont>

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

}
