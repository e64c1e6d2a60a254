/*
 * Puts a TextBlock into a widget: build turns the text sets into spans, the block measures and
 * paints them, and the mouse handlers map points back to spans. Painting, hit tests and embedded
 * controls all use the whole widget rect, centred vertically, and must keep doing so to agree.
 * Embedded controls are made once, hidden, and placed on each resize. A tap is a press and a
 * release on the same span.
 */
#include "ui/component/text/i_common_text_view.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The text is painted, so Qt's accessibility sees a bare widget: this gives it its role and text.
class TextAccessible : public QAccessibleWidget {
public:
    explicit TextAccessible(ICommonText *t) : QAccessibleWidget(t, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; the painted text stands in only when there is none.
        const QString own = QAccessibleWidget::text(t);
        if (own.isEmpty() && t == QAccessible::Name)
            return static_cast<ICommonText *>(widget())->plainText();
        return own;
    }
};

QAccessibleInterface *textAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("ICommonText"))
        if (auto *t = qobject_cast<ICommonText *>(object))
            return new TextAccessible(t);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

} // namespace

ICommonText::ICommonText(const QList<TextSet> &textSets, const ICommonTextArgs &args, QWidget *parent)
    : QWidget(parent)
{
    // The args are const here, so a copy takes the sorting.
    QList<HighLightSet> highLights = args.onlyRichSet.highLights;
    build(textSets, args, highLights);
}

ICommonText::ICommonText(const QList<TextSet> &textSets, ICommonTextArgs &args, QWidget *parent)
    : QWidget(parent)
{
    build(textSets, args, args.onlyRichSet.highLights);
}

void ICommonText::build(const QList<TextSet> &textSets, const ICommonTextArgs &args, QList<HighLightSet> &highLights)
{
    // A static is initialised once, so the factory is installed with the first control and not
    // again.
    static const bool accessible = (QAccessible::installFactory(textAccessible), true);
    Q_UNUSED(accessible);
    // Runs are required; an empty list draws nothing rather than failing.
    const TextSet first = textSets.isEmpty() ? TextSet::normal() : textSets.first();
    QList<TextSpan> spans;
    if (args.whatText == WhatText::normal) {
        // _onTap stays empty on this path, so presses go on to QWidget.
        spans.append(TextSpan{first.text, TextSet::toTextStyleFromTextSet(first), false, std::nullopt});
    } else {
        const OnlyRichSet &rich = args.onlyRichSet;
        spans += rich.leadingSpans;
        if (!highLights.isEmpty()) {
            // Equal lengths keep the caller's order: "ab", "abcd", "cd" become "abcd", "ab", "cd".
            std::stable_sort(highLights.begin(), highLights.end(), [](const HighLightSet &a, const HighLightSet &b) {
                return a.text.size() > b.text.size();
            });
            spans += ITextSpan::highLightSpans(highLights, rich.textOnTap, first);
        } else if (!textSets.isEmpty()) {
            spans += ITextSpan::normalSpans(textSets, rich.textOnTap);
        }
        spans += rich.trailingSpans;
        _onTap = rich.textOnTap;
        // The hand shows over the spans that ask for it, not over the blank around them.
        setMouseTracking(true);
    }
    _block = TextBlock(std::move(spans), TextSet::toStrutStyleFromTextSet(first), args.textAlign, args.overflow,
                       args.maxLines, args.textBreakStyle);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    if (_block.hasEmbeds()) {
        // The spans were moved into the block, so they are read from there; i is also the index
        // that embedRects reports.
        const QList<TextSpan> &all = _block.spans();
        for (int i = 0; i < all.size(); ++i) {
            if (!all[i].embed)
                continue;
            // The two lists grow together, entry k of one belonging to entry k of the other; a
            // null control is added to neither. As a child the control is deleted with this
            // widget.
            if (QWidget *w = all[i].embed(this)) {
                w->setParent(this);
                w->hide();
                _embedded.append(w);
                _embeddedSpan.append(i);
            }
        }
    }
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With a limit of one line the height no longer depends on the width, so layouts need not ask.
    sp.setHeightForWidth(!(args.maxLines && *args.maxLines == 1));
    setSizePolicy(sp);
}

QSize ICommonText::sizeHint() const { return _block.naturalSize().toSize(); }

// Width 0 lets a layout squeeze the text, but never below one line's height.
QSize ICommonText::minimumSizeHint() const { return QSize(0, int(std::ceil(_block.lineHeight()))); }

bool ICommonText::hasHeightForWidth() const { return sizePolicy().hasHeightForWidth(); }

int ICommonText::heightForWidth(int w) const { return int(_block.heightForWidth(w)); }

void ICommonText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    _block.paint(p, QRectF(rect()), true);
}

void ICommonText::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeEmbedded();
}

void ICommonText::placeEmbedded()
{
    if (_embedded.isEmpty())
        return;
    const QList<QPair<int, QRectF>> rects = _block.embedRects(QRectF(rect()), true);
    for (int k = 0; k < _embedded.size(); ++k) {
        QWidget *w = _embedded[k];
        // Embeds that were cut off have no rect, so the match is by span index, not by position:
        // with embeds at spans 1 and 3 and the first one cut, the only rect is for 3.
        const auto it = std::find_if(rects.begin(), rects.end(), [&](const auto &r) { return r.first == _embeddedSpan[k]; });
        if (it == rects.end()) {
            w->hide();
            continue;
        }
        // Grows to whole pixels: x 10.4 with width 16 becomes 10 to 27.
        w->setGeometry(it->second.toAlignedRect());
        w->show();
    }
}

void ICommonText::mousePressEvent(QMouseEvent *e)
{
    _pressedSpan = _onTap ? _block.spanAt(e->position(), QRectF(rect()), true) : -1;
    // A press that hits no span goes to QWidget, which lets the parent have it.
    if (_pressedSpan < 0)
        QWidget::mousePressEvent(e);
}

void ICommonText::mouseReleaseEvent(QMouseEvent *e)
{
    // Cleared before anything else, so one press gives at most one tap.
    const int pressed = _pressedSpan;
    _pressedSpan = -1;
    if (pressed < 0 || !_onTap) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // Sliding off the span before letting go cancels the tap.
    if (_block.spanAt(e->position(), QRectF(rect()), true) != pressed)
        return;
    const TextSpan &span = _block.spans()[pressed];
    if (span.tapRun) {
        const TextOnTap onTap = _onTap; // the callback may delete this control
        onTap(*span.tapRun);
    }
}

void ICommonText::mouseMoveEvent(QMouseEvent *e)
{
    updatePointer(e->position());
    QWidget::mouseMoveEvent(e);
}

void ICommonText::leaveEvent(QEvent *e)
{
    unsetCursor();
    QWidget::leaveEvent(e);
}

void ICommonText::updatePointer(const QPointF &pos)
{
    const int s = _block.spanAt(pos, QRectF(rect()), true);
    // Over blank space s is -1, so it is tested before it is used as an index.
    if (s >= 0 && _block.spans()[s].clickPointer)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}
