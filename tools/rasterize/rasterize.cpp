// Build step: renders one of the program's SVG pictures at a given pixel
// size into raw pixels (premultiplied ARGB, 32 bits each in this machine's
// byte order, rows top to bottom, nothing else). The program takes these
// straight from its resources at start instead of parsing and drawing two
// dozen SVG files, or decoding as many PNGs, on the way to its first window;
// the SVG stays the source and is still drawn for screens whose pixel
// density no raw picture matches. With an OUT ending in ".png" it writes a
// PNG instead: the icon sizes the desktop's icon theme wants.
//   kvendo-rasterize IN.svg OUT.argb|OUT.png WIDTH HEIGHT
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Text in a picture (the logo) needs the font database, hence an
    // application; no screen is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okW = false, okH = false;
    const int width = args.size() == 5 ? args[3].toInt(&okW) : 0;
    const int height = args.size() == 5 ? args[4].toInt(&okH) : 0;
    if (!okW || !okH || width < 1 || height < 1 || width > 4096 || height > 4096) {
        std::fputs("usage: kvendo-rasterize IN.svg OUT.argb|OUT.png WIDTH HEIGHT\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "kvendo-rasterize: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    if (args[2].endsWith(QLatin1String(".png"))) {
        if (!image.save(args[2], "PNG")) {
            std::fprintf(stderr, "kvendo-rasterize: cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
        return 0;
    }
    QFile out(args[2]);
    const qsizetype rowBytes = qsizetype(width) * 4;
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int y = 0; written && y < height; ++y)
        written = out.write(reinterpret_cast<const char *>(image.constScanLine(y)), rowBytes) == rowBytes;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "kvendo-rasterize: cannot write %s\n", qPrintable(args[2]));
        return 1;
    }
    return 0;
}
