#pragma once

#include <QString>

namespace Rtf {

// The address a HYPERLINK field's instruction points to, with "#" and the
// anchor of a \l switch; "" when it names none. instruction is the whole
// instruction text, starting with the word HYPERLINK.
QString HyperlinkAddress(const QString &instruction);

}
