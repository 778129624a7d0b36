#pragma once

#include <QString>

namespace RichText {

class RichTextDocument;

// The document's own file format ("tmp.tx" of the renderer): everything a
// RichTextDocument holds, brought back exactly. Described in docs/rich-text.md.
class OwnFormat {
public:
    static bool write(const QString &path, const RichTextDocument &doc, QString *error);
    static bool read(const QString &path, RichTextDocument &doc, QString *error);
};

}
