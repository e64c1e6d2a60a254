/*
 * Holds the tablet size that start-up code may replace, and computes text sizes, field insets and
 * anchor points. Field insets rest on textPainter, so measuring and centring use the same line
 * height.
 */
#include "common/style/i_size.h"

#include "common/utils/mine_log_util.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {
QSizeF g_tabletSize(1366, 768);
} // namespace

QSizeF ISize::tabletSize() { return g_tabletSize; }
void ISize::setTabletSize(const QSizeF &size) { g_tabletSize = size; }

QMargins ISize::getBillPadding() { return QMargins(int(padding_lr), int(padding_lr), int(padding_lr), 0); }

double ISize::bottomSafeAreaHeight(const QWidget *context)
{
    // Desktop screens have no bottom inset (a task bar is outside the window, not an inset of it).
    Q_UNUSED(context);
    return 0;
}

bool ISize::bottomIsHasSafeArea(const QWidget *context) { return bottomSafeAreaHeight(context) > 1; }

QSizeF ISize::textPainter(const QFont &font, const QString &text, std::optional<int> maxLines)
{
    QString t = text;
    // QTextLayout does not break lines at "\n"; the separator character makes it start a new one.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font);
    QTextOption opt;
    opt.setWrapMode(QTextOption::NoWrap);
    opt.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(opt);
    layout.beginLayout();
    double w = 0, h = 0;
    int n = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The line just created is left unmeasured, so a limit of 0 gives an empty size.
        if (maxLines && n >= *maxLines)
            break;
        // The width is far beyond real texts, and the natural width is read instead, so it does
        // not reach the result.
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, h));
        w = std::max(w, line.naturalTextWidth());
        h += line.height();
        ++n;
    }
    layout.endLayout();
    return QSizeF(w, h);
}

QMarginsF ISize::textFieldContentPadding(const QFont &font, double height)
{
    const double lineHeight = textPainter(font, QStringLiteral("中")).height();
    // A 48 high field with a 20 high line gets 14 above and below; a line taller than the field
    // gives negative insets.
    const double v = (height - lineHeight) / 2.0;
    const QMarginsF insets(0, v, 0, v);
    MineLogUtil::log(QStringLiteral("textFieldContentPadding inset inset: ") +
                     QStringLiteral("(%1, %2, %3, %4)").arg(insets.left()).arg(insets.top()).arg(insets.right()).arg(insets.bottom()));
    return insets;
}

QPointF ISize::framePosition(IAlignment alignment, const QRectF &box, double offsetVertical)
{
    const int a = int(alignment);
    if (a < 0 || a > 8)
        return QPointF(0, offsetVertical);
    // The enum runs row by row in threes, so its order must stay. bottomCenter is 7: 7 % 3 = 1
    // gives half the width, and 7 / 3 = 2 (integer division) gives the full height.
    const double hf = (a % 3) * 0.5;
    const double vf = (a / 3) * 0.5;
    return QPointF(box.left() + box.width() * hf, box.top() + box.height() * vf + offsetVertical);
}
