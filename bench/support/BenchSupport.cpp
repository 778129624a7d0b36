/*
 * Reads this process's memory figures from Linux /proc, draws synthetic JPEG photos and hands out
 * fixed sentences. statusKb scans /proc/self/status for one key line. peakKb and currentKb take
 * its VmHWM and VmRSS lines. resetPeak writes to clear_refs, so a later peakKb measures from that
 * point on.
 */
#include "BenchSupport.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace BenchSupport {

namespace {

// Returns the first number after the key: "VmRSS:   12345 kB" gives 12345. It gives 0 when the
// file cannot be opened or no line has the key.
long statusKb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

}

long peakKb()
{
    return statusKb("VmHWM:");
}

long currentKb()
{
    return statusKb("VmRSS:");
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool writePhoto(const QString &path, int seed)
{
    QImage img(1600, 1200, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 1600, 1200);
    // The two hues come from the seed modulo 360: seed 2 gives hues 74 and 182.
    g.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 120, 200));
    g.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 200, 120));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(Qt::white, 3));
    for (int i = 0; i < 200; ++i)
        p.drawLine((i * 53 + seed) % 1600, (i * 97) % 1200, (i * 31) % 1600, (i * 71 + seed) % 1200);
    p.end();
    return img.save(path, "JPG", 88);
}

QString memoirSentence(int index)
{
    static const QString sentences[MemoirSentences] = {
        QStringLiteral("Als ich ein Kind war, wohnten wir in einem kleinen Haus am Rand der Stadt. "),
        QStringLiteral("Im Sommer spielten wir bis zur Dämmerung draußen, und Großmutter rief uns mit einer Glocke. "),
        QStringLiteral("Vater fuhr jeden Morgen mit dem Fahrrad in die Fabrik, Mutter nähte für die Nachbarn. "),
        QStringLiteral("Sonntags gab es Braten, und wir mussten still sitzen, bis alle fertig gegessen hatten. "),
        QStringLiteral("Über manche Dinge sprach man nicht, aber wir Kinder wussten trotzdem mehr, als die Großen ahnten. "),
    };
    // The double modulo keeps negative indexes in range: -1 gives ((-1 % 5) + 5) % 5 = 4, the last
    // sentence.
    return sentences[((index % MemoirSentences) + MemoirSentences) % MemoirSentences];
}

}
