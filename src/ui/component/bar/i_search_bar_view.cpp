/*
 * Paints a search box around one line edit; the icon, clear button, label chip and tail are not
 * widgets but painted areas, hit-tested with the same rect functions that place them. User edits
 * reach onChanged through typed(), Return reaches onSubmitted through submitted(), and
 * eventFilter() turns focus and clicks on the field into a delayed select-all. A non-empty _label
 * means label mode, in which the field is hidden and the chip takes its place. _clearShown is a
 * cached state that geometry, painting and hit tests read, so recomputeClear() has to follow
 * changes of text, focus or label.
 */
#include "ui/component/bar/i_search_bar_view.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/mine_log_util.h"
#include "ui/component/bar/bar_paint.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "common/i18n/i18n_text.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHints>
#include <QTimer>
#include <cmath>

namespace {

// Qt draws a line edit's caret in the text colour; this one hides that caret and draws its own
// in the main colour, blinking at the platform's rate.
class HiddenCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric m, const QStyleOption *o = nullptr, const QWidget *w = nullptr) const override
    {
        // Width 0 leaves nothing of Qt's own caret to draw; the other metrics pass through to the
        // base style.
        return m == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(m, o, w);
    }
};

// _caretOn is the blink phase: the timer flips it, while focus, caret moves and text changes set
// it back to on through restartBlink().
class SearchField : public QLineEdit {
public:
    explicit SearchField(QWidget *parent) : QLineEdit(parent)
    {
        // setStyle() does not take ownership, so the style is parented to the field and dies with
        // it.
        auto *style = new HiddenCaretStyle;
        style->setParent(this);
        setStyle(style);
        // The flash time covers a whole on-off cycle, so 1000 ms gives a flip every 500 ms. A
        // flash time of 0 means no blinking: the floor of 1 only keeps the interval valid, and
        // restartBlink() then leaves the timer alone.
        _blink.setInterval(std::max(1, QGuiApplication::styleHints()->cursorFlashTime() / 2));
        connect(&_blink, &QTimer::timeout, this, [this] {
            _caretOn = !_caretOn;
            update();
        });
        connect(this, &QLineEdit::cursorPositionChanged, this, [this] { restartBlink(); });
        connect(this, &QLineEdit::textChanged, this, [this] { restartBlink(); });
    }
    bool caretShown() const { return hasFocus() && _caretOn; }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QLineEdit::focusInEvent(e);
        restartBlink();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QLineEdit::focusOutEvent(e);
        // A timer left running would go on repainting a field that shows no caret.
        _blink.stop();
        _caretOn = false;
        update();
    }
    void paintEvent(QPaintEvent *e) override
    {
        // The base call draws text and selection first, so the caret lands on top of them.
        QLineEdit::paintEvent(e);
        if (!caretShown() || isReadOnly())
            return;
        const QRect r = cursorRect();
        QPainter p(this);
        // The caret sits 5 in from the left of its rect, one pixel wide as Qt draws it.
        p.fillRect(QRect(r.left() + 5, r.top(), 1, r.height() - 1), IColors::c_main_default());
    }

private:
    // Starts a fresh blink cycle with the caret visible. Starting a running QTimer restarts its
    // interval, so steady typing keeps the caret from blinking off.
    void restartBlink()
    {
        // Text set from code also arrives here, and without focus it must not start the timer.
        if (!hasFocus())
            return;
        _caretOn = true;
        if (QGuiApplication::styleHints()->cursorFlashTime() > 0)
            _blink.start();
        update();
    }

    QTimer _blink;
    bool _caretOn = false;
};

constexpr int kPrefixWidth = 36;
constexpr int kClearWidth = 40;
constexpr int kGapWidth = 8;
constexpr int kChipHeight = 24;
constexpr int kChipMaxText = 180;
constexpr int kTailPad = 12;
constexpr int kCustomTailWidth = 44;

TextSet fieldText() { return TextSet::normal(QString(), {.color = IColors::c_text_black(), .fontSize = IFontSize::s17}); }
TextSet cancelText() { return TextSet::normalSecondary(iTr(QStringLiteral("取消")), {.fontSize = IFontSize::s18}); }
TextSet chipText(const QString &t) { return TextSet::normal(t); }

} // namespace

double ISearchBar::radiusOf(ShapeStyle style)
{
    switch (style) {
    case ShapeStyle::stiffRectangle: return 0;
    case ShapeStyle::roundRectangle: return 16;
    case ShapeStyle::oval: return 80;
    }
    // Not reached for the three enumerators; it gives a value outside the enum the same radius as
    // the default shape.
    return 16;
}

ISearchBar::ISearchBar(ISearchBarArgs args, QWidget *parent) : QWidget(parent), _args(std::move(args))
{
    _radius = radiusOf(_args.shapeStyle);
    _label = _args.labelText;
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Margin and padding both add to the fixed height: with 8 and 4 at top and bottom it is 48 +
    // 12 + 12 = 72.
    const QMargins m = _args.margin + _args.padding;
    setFixedHeight(kHeight + m.top() + m.bottom());

    _field = new SearchField(this);
    _field->setFrame(false);
    _field->setText(_args.text);
    _field->setPlaceholderText(_args.hintText);
    _field->setAccessibleName(_args.hintText);
    const TextStyle style = TextSet::toTextStyleFromTextSet(fieldText());
    _field->setFont(style.font());
    QPalette pal = _field->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, style.color);
    pal.setColor(QPalette::PlaceholderText, IColors::c_text_hint());
    pal.setColor(QPalette::Highlight, IColors::c_main_default(Opa::p30));
    // The highlight is translucent, so selected text keeps its normal colour rather than the
    // palette's usual contrast colour.
    pal.setColor(QPalette::HighlightedText, style.color);
    _field->setPalette(pal);
    // A style sheet on any ancestor makes the field paint its default white base, whatever its palette says.
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    _field->setAttribute(Qt::WA_MacShowFocusRect, false);
    _field->installEventFilter(this);
    // A click on the bar's own parts (the clear button above all) finds the focus already in the
    // field and leaves it there; without this the press gives it to the first clickable ancestor.
    setFocusProxy(_field);
    // textEdited is emitted for user edits and not for setText(), so the setText() calls in this
    // class do not loop back into typed().
    connect(_field, &QLineEdit::textEdited, this, &ISearchBar::typed);
    connect(_field, &QLineEdit::returnPressed, this, &ISearchBar::submitted);
    if (isLabelMode())
        _field->hide();
    bindController();
}

// The field is deleted later, by the base class destructor; with the filter detached here, its
// teardown events are not sent to a half-destroyed bar.
ISearchBar::~ISearchBar() { _field->removeEventFilter(this); }

// Fills the controller's slots by assignment, so when two bars share a controller the one bound
// last receives the calls.
void ISearchBar::bindController()
{
    if (!_args.controller)
        return;
    // The page's controller outlives the bar: each slot checks that the bar is still there.
    QPointer<ISearchBar> self(this);
    _args.controller->setLabelText = [self](const QString &text) {
        MineLogUtil::log(QStringLiteral("labelText labelText labelText: ") + text);
        if (self)
            self->setLabel(text);
    };
    _args.controller->setText = [self](const QString &text) {
        MineLogUtil::log(QStringLiteral("labelText labelText labelText: ") + text);
        if (!self)
            return;
        // The page's own text is not reported back through onChanged, and no signal updates the
        // clear button, hence the explicit recompute.
        self->_field->setText(text);
        self->recomputeClear();
    };
    _args.controller->setFirstResponder = [self](bool focus) {
        MineLogUtil::log(QStringLiteral("FocusNodeFirstResponder: ") + (focus ? QStringLiteral("true") : QStringLiteral("false")));
        if (!self)
            return;
        if (focus)
            self->_field->setFocus(Qt::OtherFocusReason);
        else
            self->_field->clearFocus();
    };
}

QString ISearchBar::text() const { return _field->text(); }

void ISearchBar::setLabel(const QString &text)
{
    // Stored first, because isLabelMode() and the focus-out handling set off by clearFocus() below
    // both read it.
    _label = text;
    if (isLabelMode()) {
        _field->clearFocus();
        _field->hide();
    } else {
        _field->show();
    }
    recomputeClear();
    // recomputeClear() returns early when the button's state has not changed, so the field is
    // placed here in either case.
    placeField();
    update();
}

void ISearchBar::recomputeClear()
{
    // The focus condition means that a filled field shows the button only while it is being
    // edited.
    const bool shown = !isLabelMode() && _field->hasFocus() && !_field->text().isEmpty();
    if (shown == _clearShown)
        return;
    _clearShown = shown;
    // The button takes width from the field, so the field must be laid out again before the
    // repaint.
    placeField();
    update(boxRect());
}

// Each call takes a new ticket, which makes timers already pending do nothing: focus takes ticket
// 1, the tap ticket 2, and the first timer finds 1 != 2 and returns.
void ISearchBar::selectAllSoon()
{
    // The length at request time bounds the selection: with 5 characters now and 8 when the timer
    // fires, the first 5 are selected; with 3 left, those 3.
    const QString remembered = _field->text();
    QPointer<ISearchBar> self(this);
    const int ticket = ++_selectAllTicket;
    QTimer::singleShot(kSelectAllDelayMs, this, [self, remembered, ticket] {
        if (!self || ticket != self->_selectAllTicket)
            return;
        // Tells tappedField() that the next tap is meant to place the caret, not to select again.
        self->_selectAllDone = true;
        self->_field->setSelection(0, int(std::min(remembered.size(), self->_field->text().size())));
    });
}

// Handles a user edit. The listener gets the trimmed text while the field keeps the spaces as
// typed, so the caret does not jump in the middle of a phrase.
void ISearchBar::typed(const QString &raw)
{
    const QString trimmed = raw.trimmed();
    MineLogUtil::log(QStringLiteral("输入的内容: ") + raw + QStringLiteral(", ") + trimmed);
    _selectAllDone = false;
    // Keys before the select-all came (a scanner into a field just focused): selecting then would
    // let the rest of the code replace its start.
    ++_selectAllTicket;
    recomputeClear();
    // The callback may delete the bar and _args with it, so a local copy is called and self is
    // checked before a member is used again.
    const auto onChanged = _args.onChanged;
    QPointer<ISearchBar> self(this);
    if (onChanged)
        onChanged(trimmed);
    // Exactly 50 characters still count as ordinary typing; 51 is the first length that is looked
    // at as a scan.
    if (!self || trimmed.size() <= kScanCodeMinLength)
        return;
    // A web link the scanner typed in stands for the code it carries.
    const QString code = Check::checkNYScanCode(trimmed);
    // Length stands in for a comparison: a result as long as the input is taken as nothing to
    // replace.
    if (code.size() == trimmed.size())
        return;
    // setText() emits no textEdited, so the code is reported by hand below. The listener therefore
    // gets two calls for one scan, first the link and then the code.
    _field->setText(code);
    _field->clearFocus();
    if (onChanged)
        onChanged(code);
}

// Unlike typed(), this runs text of whatever length through the scan check, and it reports to
// onSubmitted alone even when the text was replaced.
void ISearchBar::submitted()
{
    MineLogUtil::log(QStringLiteral("编辑完成:"));
    _field->clearFocus();
    MineLogUtil::log(QStringLiteral("已提交:") + _field->text());
    const QString code = Check::checkNYScanCode(_field->text().trimmed());
    _field->setText(code);
    recomputeClear();
    const auto onSubmitted = _args.onSubmitted;
    if (onSubmitted)
        onSubmitted(code);
    // Captures nothing of the bar, which onSubmitted may have deleted by now.
    Helper::delayed(CallContext::none(), [] { IKeyboard::hide(); }, 0.1);
}

// Follows a left click on the field. Once the text has been selected, taps alternate: one places
// the caret, the next asks for the select-all again.
void ISearchBar::tappedField()
{
    // The selection's base (where it was started) and extent (where the caret is); a bare caret is both.
    const int extent = _field->cursorPosition();
    int base = extent;
    // The base is the end of the selection where the caret is not: dragging from 1 to 4 leaves the
    // caret at 4 and gives base 1; dragging from 4 back to 1 gives base 4.
    if (_field->hasSelectedText())
        base = extent == _field->selectionStart() ? _field->selectionEnd() : _field->selectionStart();
    MineLogUtil::log(QStringLiteral("输入框: onTap: ") + QString::number(base) + QStringLiteral(", ") + QString::number(extent));
    IKeyboard::restoreLastKeyboard();
    if (_selectAllDone) {
        _selectAllDone = false; // this tap places the caret
        return;
    }
    selectAllSoon();
}

void ISearchBar::tapClear()
{
    if (!_clearShown)
        return;
    // Clearing from code emits no textEdited, so the empty text is reported by hand.
    _field->setText(QString());
    const auto onChanged = _args.onChanged;
    QPointer<ISearchBar> self(this);
    if (onChanged)
        onChanged(QString());
    // Recomputed after the callback, which may have put new text into the field.
    if (self)
        recomputeClear();
}

// Brings the empty field back in place of the chip. onChanged is not called; the page hears of it
// through onLabelCleared, which comes last because it may delete the bar.
void ISearchBar::tapLabelClear()
{
    if (!isLabelMode())
        return;
    setLabel(QString());
    _field->setText(QString());
    recomputeClear();
    const auto cleared = _args.onLabelCleared;
    if (cleared)
        cleared();
}

void ISearchBar::tapTail()
{
    if (_args.tailStyle == TailStyle::none)
        return;
    _field->clearFocus();
    IKeyboard::hide();
    const auto onTail = _args.onTail;
    if (onTail)
        onTail();
}

// Only observes: the base implementation returns false, so the field still handles each event
// itself.
bool ISearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Qt has already moved the focus when it delivers this event, so hasFocus() gives the
            // new state here and in the FocusOut case.
            recomputeClear();
            IKeyboard::restoreInputMode();
            selectAllSoon();
            break;
        case QEvent::FocusOut:
            recomputeClear();
            IKeyboard::saveLastInputMode();
            _selectAllDone = false;
            break;
        case QEvent::MouseButtonRelease:
            // The filter sees the release before the field does. The zero timer lets the field
            // finish its own caret and selection handling first, and is dropped if the bar is
            // destroyed.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                QTimer::singleShot(0, this, [this] { tappedField(); });
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int ISearchBar::tailWidth() const
{
    switch (_args.tailStyle) {
    case TailStyle::none: return 0;
    // Measured, because the translated word differs in width between languages; rounding up keeps
    // its last pixel.
    case TailStyle::cancel: return kTailPad + int(std::ceil(barpaint::line(cancelText()).naturalSize().width()));
    case TailStyle::filter: return kTailPad + 20 + 2;
    case TailStyle::custom: return kCustomTailWidth;
    }
    return 0;
}

QRect ISearchBar::boxRect() const { return rect().marginsRemoved(_args.margin); }

QRect ISearchBar::fieldRect() const
{
    const QRect inner = boxRect().marginsRemoved(_args.padding);
    // The tail is cut from the right of the box: 300 inside the padding with a filter tail of 12 +
    // 20 + 2 = 34 leaves a field of 266.
    return QRect(inner.left(), inner.top() + (inner.height() - kHeight) / 2, std::max(0, inner.width() - tailWidth()), kHeight);
}

QRect ISearchBar::tailRect() const
{
    if (_args.tailStyle == TailStyle::none)
        return QRect();
    const QRect f = fieldRect();
    // QRect::right() is left + width - 1, so the + 1 here and in the rects below gives the first
    // pixel past the edge.
    return QRect(f.right() + 1, f.top(), tailWidth(), f.height());
}

QRect ISearchBar::clearRect() const
{
    if (!_clearShown)
        return QRect();
    const QRect f = fieldRect();
    // Sits 2 in from the right edge and 4 from top and bottom: a field from 0 to 300 puts the
    // button at 258 to 298.
    return QRect(f.right() + 1 - 2 - kClearWidth, f.top() + 4, kClearWidth, f.height() - 8);
}

QRect ISearchBar::chipRect() const
{
    if (!isLabelMode())
        return QRect();
    const QRect f = fieldRect();
    const double textW = std::min<double>(kChipMaxText, barpaint::line(chipText(_label)).naturalSize().width());
    // Left pad, text, gap, cross and right pad: a text of 100 gives 130, and the cap of 180 on the
    // text limits the chip to 210.
    const int w = 8 + int(std::ceil(textW)) + 4 + 16 + 2;
    const int left = f.left() + 2 + kPrefixWidth;
    // In a narrow bar the chip shrinks to stay clear of the field's right end, down to a width of
    // 0.
    return QRect(left, f.center().y() - kChipHeight / 2 + 1, std::min(w, std::max(0, f.right() - kGapWidth - left)), kChipHeight);
}

QRect ISearchBar::chipClearRect() const
{
    const QRect c = chipRect();
    if (c.isNull())
        return QRect();
    // QRect::center() rounds down for even heights, which the + 1 makes up for: in a chip of 24
    // the centre is 11, so the cross starts at 4 and leaves 4 below.
    return QRect(c.right() + 1 - 2 - 16, c.center().y() - 8 + 1, 16, 16);
}

void ISearchBar::placeField()
{
    const QRect f = fieldRect();
    const int left = f.left() + 2 + kPrefixWidth;
    // With the button shown the field ends 42 before the box's right edge instead of 8, so it
    // loses 34 in width.
    const int right = _clearShown ? clearRect().left() : f.right() + 1 - kGapWidth;
    _field->setGeometry(left, f.top() + 1, std::max(0, right - left), f.height() - 2);
}

void ISearchBar::resizeEvent(QResizeEvent *) { placeField(); }

QSize ISearchBar::sizeHint() const { return QSize(320, height()); }
QSize ISearchBar::minimumSizeHint() const { return QSize(120, height()); }

void ISearchBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto radii = IBoxDecoration::borderRadius(ICorner::all, _radius);
    const QColor bg = _args.backgroundColor.value_or(IColors::c_sub_background());
    const QColor fill = _args.fillColor.value_or(IColors::c_background());
    const QColor border = _args.borderColor.value_or(IColors::c_sub_background());
    p.fillPath(IBoxDecoration::roundedPath(QRectF(boxRect()), radii), bg);

    const QRectF f = QRectF(fieldRect());
    // Half a pixel inwards puts the 1-pixel pen on pixel centres, so the border stays sharp and
    // inside the field.
    const QPainterPath fieldPath = IBoxDecoration::roundedPath(f.adjusted(0.5, 0.5, -0.5, -0.5), radii);
    p.fillPath(fieldPath, fill);
    if (!isLabelMode()) {
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(fieldPath);
    }

    const QRectF prefix(f.left() + 2, f.top() + 4, kPrefixWidth, f.height() - 8);
    p.fillPath(IBoxDecoration::roundedPath(prefix, radii), fill);
    barpaint::icon(p, QStringLiteral("icon_search"), QRectF(prefix.center().x() - 10, prefix.center().y() - 10, 20, 20),
                   IColors::c_text_black(Opa::p50));

    if (_clearShown) {
        const QRectF c = QRectF(clearRect());
        p.fillPath(IBoxDecoration::roundedPath(c, radii), fill);
        barpaint::icon(p, QStringLiteral("icon_cancel_circle"), QRectF(c.right() - 10 - 20, c.center().y() - 10, 20, 20),
                       IColors::c_text_gray());
    }
    if (isLabelMode()) {
        const QRectF chip = QRectF(chipRect());
        p.fillPath(IBoxDecoration::roundedPath(chip, IBoxDecoration::borderRadius(ICorner::all, 20)), IColors::c_sub_background());
        const QRectF x = QRectF(chipClearRect());
        // Takes off the same pads that chipRect() added: in a chip of 130 the cross starts at 112,
        // and 112 - 4 - 8 leaves the 100 the text was measured at.
        barpaint::line(chipText(_label)).paint(p, QRectF(chip.left() + 8, chip.top(), std::max(0.0, x.left() - 4 - chip.left() - 8), chip.height()), true);
        barpaint::icon(p, QStringLiteral("icon_cancel_circle"), x, IColors::c_text_gray());
    }
    const QRectF t = QRectF(tailRect());
    if (_args.tailStyle == TailStyle::cancel)
        barpaint::line(cancelText(), Qt::AlignRight).paint(p, t.adjusted(kTailPad, 0, 0, 0), true);
    else if (_args.tailStyle == TailStyle::filter)
        barpaint::icon(p, QStringLiteral("icon_filter"), QRectF(t.left() + kTailPad, t.center().y() - 10, 20, 20));
}

void ISearchBar::mousePressEvent(QMouseEvent *e)
{
    // A press on the bar's own buttons is theirs, not the page's under the bar.
    const QPoint pos = e->position().toPoint();
    // These tests must match those in mouseReleaseEvent(). The margin of 4 turns the 16-pixel
    // cross into a 24-pixel target, and an absent tail has a null rect, which contains no point.
    if (e->button() == Qt::LeftButton && ((_clearShown && clearRect().contains(pos)) ||
                                          (isLabelMode() && chipClearRect().adjusted(-4, -4, 4, 4).contains(pos)) ||
                                          tailRect().contains(pos))) {
        e->accept();
        return;
    }
    QWidget::mousePressEvent(e);
}

void ISearchBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(e);
    const QPoint pos = e->position().toPoint();
    // The clear button and the chip cannot both be hit, since _clearShown needs label mode to be
    // off. Nothing runs after the tap call, because its callback may delete the bar.
    if (_clearShown && clearRect().contains(pos))
        tapClear();
    else if (isLabelMode() && chipClearRect().adjusted(-4, -4, 4, 4).contains(pos))
        tapLabelClear();
    else if (tailRect().contains(pos))
        tapTail();
}
