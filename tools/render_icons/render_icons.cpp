// Renders the program's SVG pictures to PNG for a build without Qt SVG (the Windows client): each
// picture at a ladder of sizes (the sizes the pages draw icons at, their doubles for high-DPI
// screens, and shares of the picture's own size), each part with an id drawn apart the same way,
// and an index of their sizes, view boxes and parts, with a resource list of them all under
// PREFIX. The picture's own path holds its largest rendering, so a style sheet or an image reader
// that names it reads a PNG.
//   render_icons OUT_DIR PREFIX SVG...
#include <QDir>
#include <QFile>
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
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Longest sides the pages draw pictures at, and twice each; with shares of the picture's own size.
constexpr int kSides[] = {12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 88, 96, 112, 128, 160, 192, 256};
constexpr double kShares[] = {0.5, 0.75, 1, 1.25, 1.5, 2, 2.5, 3, 4};
constexpr int kMaxSide = 2048;

QList<QSize> ladderFor(QSizeF natural)
{
    QList<QSize> out;
    if (natural.isEmpty())
        return out;
    const double longest = std::max(natural.width(), natural.height());
    const auto add = [&](double side) {
        const double k = side / longest;
        const QSize s(std::max(1, int(std::lround(natural.width() * k))), std::max(1, int(std::lround(natural.height() * k))));
        if (std::max(s.width(), s.height()) <= kMaxSide && !out.contains(s))
            out << s;
    };
    for (int side : kSides)
        add(side);
    for (double share : kShares)
        add(longest * share);
    std::sort(out.begin(), out.end(), [](QSize a, QSize b) { return a.width() * a.height() < b.width() * b.height(); });
    return out;
}

bool writePng(const QImage &img, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !img.save(&f, "PNG"))
        return false;
    return f.commit();
}

QImage rendered(QSvgRenderer &r, const QString &id, QSize px)
{
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (id.isEmpty())
        r.render(&p, QRectF(QPointF(0, 0), QSizeF(px)));
    else
        r.render(&p, id, QRectF(QPointF(0, 0), QSizeF(px)));
    return img;
}

// The ids of the parts a page may draw apart (definitions such as gradients have no bounds).
QStringList idsOf(const QString &file)
{
    QStringList ids;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ids;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QString id = xml.attributes().value(QStringLiteral("id")).toString();
            if (!id.isEmpty() && !ids.contains(id))
                ids << id;
        }
    }
    return ids;
}

QJsonArray rectJson(const QRectF &r) { return {r.x(), r.y(), r.width(), r.height()}; }
QJsonArray sizesJson(const QList<QSize> &sizes)
{
    QJsonArray a;
    for (QSize s : sizes)
        a.append(QJsonArray{s.width(), s.height()});
    return a;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_icons OUT_DIR PREFIX SVG...\n");
        return 2;
    }
    const QString out = args[1];
    QDir().mkpath(out);
    QStringList files{QStringLiteral("index.json")};
    QJsonObject index;
    for (int i = 3; i < args.size(); ++i) {
        const QString file = args[i];
        QSvgRenderer r(file);
        if (!r.isValid()) {
            std::fprintf(stderr, "render_icons: %s is not a picture\n", qPrintable(file));
            return 1;
        }
        const QString name = QFileInfo(file).fileName();
        const QString base = out + QLatin1Char('/') + name;
        QJsonObject entry;
        entry[QStringLiteral("size")] = QJsonArray{r.defaultSize().width(), r.defaultSize().height()};
        entry[QStringLiteral("viewBox")] = rectJson(r.viewBoxF());
        const QList<QSize> ladder = ladderFor(r.defaultSize());
        for (QSize s : ladder) {
            const QString png = name + QStringLiteral("@%1x%2.png").arg(s.width()).arg(s.height());
            if (!writePng(rendered(r, {}, s), out + QLatin1Char('/') + png)) {
                std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(png));
                return 1;
            }
            files << png;
        }
        entry[QStringLiteral("ladder")] = sizesJson(ladder);
        // The largest under the picture's own name.
        if (!ladder.isEmpty() && !writePng(rendered(r, {}, ladder.last()), base))
            return 1;
        files << name;
        QJsonObject parts;
        for (const QString &id : idsOf(file)) {
            const QRectF bounds = r.boundsOnElement(id);
            if (!r.elementExists(id) || bounds.isEmpty())
                continue;
            const QList<QSize> partLadder = ladderFor(bounds.size() * (r.defaultSize().width() / std::max(1e-9, r.viewBoxF().width())));
            for (QSize s : partLadder) {
                const QString png = name + QStringLiteral("~%1@%2x%3.png").arg(id).arg(s.width()).arg(s.height());
                if (!writePng(rendered(r, id, s), out + QLatin1Char('/') + png))
                    return 1;
                files << png;
            }
            parts[id] = QJsonObject{{QStringLiteral("bounds"), rectJson(bounds)}, {QStringLiteral("ladder"), sizesJson(partLadder)}};
        }
        if (!parts.isEmpty())
            entry[QStringLiteral("parts")] = parts;
        index[name] = entry;
    }
    QSaveFile f(out + QStringLiteral("/index.json"));
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(index).toJson(QJsonDocument::Compact)) < 0 || !f.commit()) {
        std::fprintf(stderr, "render_icons: cannot write the index\n");
        return 1;
    }
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"%1\">\n").arg(args[2]);
    for (const QString &file : std::as_const(files)) {
        QString escaped = file.toHtmlEscaped();
        qrc += QStringLiteral("    <file alias=\"%1\">%1</file>\n").arg(escaped);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    QSaveFile q(out + QStringLiteral("/icons.qrc"));
    if (!q.open(QIODevice::WriteOnly) || q.write(qrc.toUtf8()) < 0 || !q.commit()) {
        std::fprintf(stderr, "render_icons: cannot write the resource list\n");
        return 1;
    }
    return 0;
}
