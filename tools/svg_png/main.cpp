// Renders SVG files into PNGs for a build whose target has no Qt Svg:
//   svg_png <source root> <output folder> <qrc file> <svg>...
// Each SVG (a resource ":/<path below the root>") becomes PNGs at its own size times 1, 2 and 3
// and at the icon heights the pages draw below twice its size, under <output>/svg_png/<path>.<w>x<h>.png, listed in
// <output>/svg_png/sizes.json (the SVG's own size and the PNGs') and in the qrc file (written on
// every run, so the resource compiler runs after a changed SVG). Each element with an id is also
// rendered alone at its own size times 1 to 3 (<path>.part-<id>.<w>x<h>.png), its bounds kept in
// the picture's units beside the view box, for pages that draw an SVG's parts apart. A PNG is written again only when
// its SVG is newer.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: svg_png <source root> <output folder> <qrc file> <svg>...\n");
        return 2;
    }
    const QDir root(args[1]);
    const QDir out(args[2]);
    QJsonObject index;
    QStringList files;
    for (const QString &svg : args.mid(4)) {
        const QString rel = root.relativeFilePath(QFileInfo(svg).absoluteFilePath());
        QSvgRenderer renderer(svg);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "svg_png: cannot read %s\n", qPrintable(svg));
            return 1;
        }
        const QSize own = renderer.defaultSize().expandedTo(QSize(1, 1));
        // Own size times 1..3 (device pixel ratios), and the heights icons are drawn at.
        std::set<std::pair<int, int>> sizes;
        for (int scale : {1, 2, 3})
            sizes.insert({own.width() * scale, own.height() * scale});
        for (int h : {12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 48, 56, 64, 80, 96, 128}) {
            if (h >= own.height() * 2)
                break;
            sizes.insert({std::max(1, int(std::lround(double(own.width()) * h / own.height()))), h});
        }
        QJsonArray pngs;
        for (const auto &[w, h] : sizes) {
            if (w > 4096 || h > 4096)
                continue;
            const QString name = QStringLiteral("svg_png/%1.%2x%3.png").arg(rel).arg(w).arg(h);
            const QString target = out.filePath(name);
            files.append(name);
            pngs.append(QJsonArray{w, h});
            if (QFileInfo(target).exists() && QFileInfo(target).lastModified() >= QFileInfo(svg).lastModified())
                continue;
            QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing);
                renderer.render(&p, QRectF(0, 0, w, h));
            }
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!image.save(target, "PNG")) {
                std::fprintf(stderr, "svg_png: cannot write %s\n", qPrintable(target));
                return 1;
            }
        }
        // The parts with an id, each drawn alone.
        const QRectF box = renderer.viewBoxF();
        QJsonObject parts;
        QFile text(svg);
        text.open(QIODevice::ReadOnly);
        static const QRegularExpression idAttr(QStringLiteral("\\bid=\"([^\"]+)\""));
        for (auto it = idAttr.globalMatch(QString::fromUtf8(text.readAll())); it.hasNext();) {
            const QString id = it.next().captured(1);
            const QRectF bounds = renderer.boundsOnElement(id);
            if (!renderer.elementExists(id) || bounds.isEmpty() || box.isEmpty())
                continue;
            QJsonArray partPngs;
            for (int scale : {1, 2, 3}) {
                const int w = std::max(1, int(std::ceil(bounds.width() * own.width() / box.width() * scale)));
                const int h = std::max(1, int(std::ceil(bounds.height() * own.height() / box.height() * scale)));
                const QString name = QStringLiteral("svg_png/%1.part-%2.%3x%4.png").arg(rel, id).arg(w).arg(h);
                files.append(name);
                partPngs.append(QJsonArray{w, h});
                QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                {
                    QPainter p(&image);
                    p.setRenderHint(QPainter::Antialiasing);
                    renderer.render(&p, id, QRectF(0, 0, w, h));
                }
                if (!image.save(out.filePath(name), "PNG"))
                    return 1;
            }
            parts.insert(id, QJsonObject{{QStringLiteral("bounds"), QJsonArray{bounds.x(), bounds.y(), bounds.width(), bounds.height()}},
                                         {QStringLiteral("png"), partPngs}});
        }
        QJsonObject entry{{QStringLiteral("size"), QJsonArray{own.width(), own.height()}}, {QStringLiteral("png"), pngs}};
        if (!parts.isEmpty()) {
            entry.insert(QStringLiteral("viewBox"), QJsonArray{box.x(), box.y(), box.width(), box.height()});
            entry.insert(QStringLiteral("parts"), parts);
        }
        index.insert(QLatin1Char('/') + rel, entry);
    }
    auto write = [](const QString &path, const QByteArray &bytes) {
        QSaveFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    };
    files.append(QStringLiteral("svg_png/sizes.json"));
    if (!write(out.filePath(QStringLiteral("svg_png/sizes.json")), QJsonDocument(index).toJson(QJsonDocument::Compact)))
        return 1;
    QByteArray qrc = "<RCC>\n  <qresource prefix=\"/\">\n";
    for (const QString &f : files)
        qrc += "    <file>" + f.toUtf8() + "</file>\n";
    qrc += "  </qresource>\n</RCC>\n";
    return write(args[3], qrc) ? 0 : 1;
}
