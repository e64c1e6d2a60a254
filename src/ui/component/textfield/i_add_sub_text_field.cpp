/*
 * Lets a user step or type a quantity and reports it through the owner's callbacks. The
 * constructor wires the number panel, the editor and the focus handler, then _layoutBody builds
 * the controls for the current AddSubState; rebuild brings in new arguments and lays out again
 * only where needed. Gaining the focus empties the editor, losing it puts a normalised text back
 * and reports it. lastInputText links these steps: it holds the value that the emptied editor
 * shows as its hint and falls back on. The tap handlers end the editing first and read the figure
 * afterwards.
 */
#include "ui/component/textfield/i_add_sub_text_field.h"

#include "common/helper_center/global.h"
#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/check.h"
#include "common/utils/i_debounce.h"
#include "common/utils/i_keyboard.h"
#include "common/utils/i_number.h"
#include "ui/base/size_adapt.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"
#include "ui/component/textfield/number_keyborad/i_number_keyboard_view.h"
#include "ui/component/textfield/number_keyborad/i_number_text_field_follower.h"
#include "ui/component/toast/i_toast.h"
#include "common/i18n/i18n_text.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Wraps the text in a JSON string so that the shared checker does the parsing; badge and tap
// handlers thus agree on a text's value.
double readLenientNumber(const QString &text) { return Check::checkDoubleValue(Json(text.toStdString())); }

constexpr double kInputWidth = 64;

// A tinted icon with a tap area larger than the icon. It never takes the focus.
class StepIconButton : public QWidget {
public:
    StepIconButton(QString icon, QColor color, QSize area, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), _icon(std::move(icon)), _color(color), _onTap(std::move(onTap))
    {
        // The focus must stay in the editor during a press: the field's tap handlers first look at
        // the editor's text and then end the editing themselves.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(area);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QSize px(24, 24);
        // Rendered in device pixels, drawn into 24 by 24 logical ones: at a ratio of 2 the pixmap
        // is 48 by 48.
        const QPixmap pm = IImage::renderedSvg(_icon, px * devicePixelRatioF(), _color);
        QRectF target(QPointF(0, 0), QSizeF(px));
        target.moveCenter(QRectF(rect()).center());
        p.drawPixmap(target, pm, QRectF(pm.rect()));
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    QString _icon;
    QColor _color;
    std::function<void()> _onTap;
};

// The pill of the reduced states, with the quantity badge at its top right.
class OnlyOneButton : public QWidget {
public:
    OnlyOneButton(QString text, QColor color, std::function<QString()> badge, std::function<void()> onTap,
                  QWidget *parent = nullptr)
        : QWidget(parent), _text(std::move(text)), _color(color), _badge(std::move(badge)), _onTap(std::move(onTap))
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        const QFontMetricsF fm(font(IFontSize::mainSubSmall));
        // Of the extra 32, paintEvent leaves 8 free at the right, so the text has 12 on either
        // side. A text 36 wide gives a widget of 68 and a pill of 60.
        setFixedSize(qCeil(fm.horizontalAdvance(_text)) + 32, 40);
    }

    static QFont font(IFontSize size)
    {
        TextStyle st;
        st.fontSize = fontSizeValue(size);
        st.fontFamily = TextSet::textFontFamily();
        return st.font();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pill leaves room above it for the badge to stand out.
        const QRectF pill(0, 8, width() - 8, height() - 8);
        QPainterPath path;
        path.addRoundedRect(pill, 20, 20);
        p.fillPath(path, _color);
        p.setPen(IColors::c_white());
        p.setFont(font(IFontSize::mainSubSmall));
        p.drawText(pill, Qt::AlignCenter, _text);
        const QString badge = _badge ? _badge() : QString();
        if (badge.isEmpty())
            return;
        const QFont bf = font(IFontSize::s12);
        // The badge grows with its text but stays at least 16 wide: a text of 5 gives 16, one of
        // 20 gives 28. Its right edge lies 3 beyond the pill's.
        const double bw = qMax(16.0, QFontMetricsF(bf).horizontalAdvance(badge) + 8);
        const QRectF box(width() - 5 - bw, 0, bw, 16);
        QPainterPath bp;
        bp.addRoundedRect(box, 10, 10);
        p.fillPath(bp, IColors::c_assist_orange());
        p.setFont(bf);
        p.setPen(IColors::c_white());
        p.drawText(box, Qt::AlignCenter, badge);
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        if (rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    QString _text;
    QColor _color;
    std::function<QString()> _badge;
    std::function<void()> _onTap;
};

} // namespace

ChangeStyleSet ChangeStyleSet::fromJson(const Json &json)
{
    const Json &m = Check::checkMapValue(json);
    ChangeStyleSet s;
    // A missing key reaches the checker as a null Json, so the checker's result counts and the
    // struct's member defaults (5 and 12.0) do not apply.
    s.change = Check::checkBoolValue(m.value("change", Json()));
    s.length = int(Check::checkIntValue(m.value("length", Json())));
    s.fontSize = Check::checkDoubleValue(m.value("fontSize", Json()));
    return s;
}

const ChangeStyleSet &ChangeStyleSet::unchanged()
{
    static const ChangeStyleSet s{false, 5, 12.0};
    return s;
}

const ChangeStyleSet &ChangeStyleSet::changed()
{
    static const ChangeStyleSet s{true, 5, 12.0};
    return s;
}

void IAddSubTextFieldProvider::setFontSize(std::optional<double> size)
{
    if (fontSize == size)
        return;
    fontSize = size;
    emit changed();
}

void IAddSubTextFieldProvider::setHintText(const QString &text)
{
    if (hintText == text)
        return;
    hintText = text;
    emit changed();
}

// The order matters: the first _setDefault runs before there is a follower, the bounds are read
// once the formatter is settled, and the layout comes last because it needs the editor and _body
// ready.
IAddSubTextField::IAddSubTextField(IAddSubTextFieldArgs args, QWidget *parent)
    : QWidget(parent), _args(std::move(args)), _provider(new IAddSubTextFieldProvider(this)),
      _builtState(_args.addSubState)
{
    // 1. The panel's focus listener comes first.
    startNumberKeyboard(this);
    // 2.
    _setDefault();
    // 3. The panel's keys report through the owner's text callback; its confirm key always says "确定".
    textDidChange = _args.textDidChange;
    sureText = QStringLiteral("确定");
    // 4.
    if (_args.inputFormatter)
        inputFormatter = _args.inputFormatter;
    _minValue = inputFormatter->mineMinValue();
    _maxValue = inputFormatter->mineMaxValue();
    // 5.
    textController->setValue(TextEditingValue{_args.text, -1, -1});
    lastInputText = _args.text;
    if (_args.text.isEmpty())
        _setHintText();
    // 6.
    connect(focusNode, &IFocusNode::focusChanged, this, [this](bool has) { _onFocusChanged(has); });
    // 7.
    fieldCall(_args.didCreateController, textController);
    // 8.
    const TextStyle base = TextSet::toTextStyleFromTextSet(_args.textSet.value_or(TextSet::enable()), WhatSet::enable);
    if (_args.changeStyleSet.change) {
        // Stored before the rule runs, because short texts are given this size.
        _provider->normalFontSize = base.fontSize;
        _applyFontRule(_args.text);
    }

    textController->setFormatters({inputFormatter});
    textController->setInputMethodHints(inputFormatter->keyboardHints());
    textController->setAlignment(Qt::AlignCenter);
    TextStyle st = base;
    st.fontSize = fontSizeValue(IFontSize::main);
    textController->setFont(st.font());
    QPalette pal = textController->palette();
    pal.setColor(QPalette::Text, st.color);
    pal.setColor(QPalette::PlaceholderText, TextSet::toTextStyleFromTextSet(TextSet::hint(), WhatSet::hint).color);
    pal.setColor(QPalette::Base, Qt::transparent);
    textController->setPalette(pal);
    textController->setPlaceholderText(_provider->hintText);
    textController->installEventFilter(this);
    connect(_provider, &IAddSubTextFieldProvider::changed, this,
            [this] { textController->setPlaceholderText(_provider->hintText); });
    connect(textController, &ITextController::userEdited, this, [this](const QString &text) {
        if (_args.changeStyleSet.change)
            _applyFontRule(text);
        fieldCall(_args.textDidChange, text);
    });
    connect(textController, &QLineEdit::returnPressed, this, [this] {
        // Losing the focus commits the text through _onFocusChanged, so the Enter key needs no
        // reporting of its own.
        focusNode->unfocus();
        Helper::delayed(QCoreApplication::instance(), [] { IKeyboard::hide(); }, 0.1); // also when the field is gone
    });

    _body = new QWidget;
    _row = new QHBoxLayout(_body);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    // The callback commits the text when the panel hides. _onFocusChanged leaves
    // keyboardHideCallback out in custom mode because it is called here.
    _follower = followNumberKeyboard(this, _body, _followerShowHide, [this] {
        _dealWithLastText();
        fieldCall(_args.keyboardHideCallback);
    });
    // Run a second time because the call above receives _followerShowHide and may fill it; the
    // first run had none and installed a callback that does nothing.
    _setDefault();
    _layoutBody();
}

// The members and the mixin are destroyed before QWidget deletes the child widgets, so the routes
// back into this object are cut first.
IAddSubTextField::~IAddSubTextField()
{
    // Taken down with a panel open: every panel goes now, while the field is whole.
    if (_follower)
        _follower->dispose();
    // A focus change while the widget tree is taken down must not reach this half-gone field.
    QObject::disconnect(focusNode, nullptr, this, nullptr);
    disposeNumberKeyboard();
}

void IAddSubTextField::rebuild(IAddSubTextFieldArgs args)
{
    // The formatter and the bounds are taken once, at creation.
    args.inputFormatter = _args.inputFormatter;
    _args = std::move(args);
    textDidChange = _args.textDidChange;
    _setDefault();
    const AddSubState s = _args.addSubState;
    // Text being typed is not overwritten: with the focus held, the new text stays in _args alone.
    // onlyAdd shows no editor but is included because _addOnTap reads the figure from it. The pill
    // states need no refresh, since badgeText reads _args.text.
    if ((s == AddSubState::addSubChange || s == AddSubState::onlyAdd || s == AddSubState::editMore) &&
        !focusNode->hasFocus()) {
        textController->setValue(TextEditingValue{_args.text, -1, -1});
        lastInputText = _args.text;
    }
    _layoutBody();
}

void IAddSubTextField::setText(const QString &text)
{
    IAddSubTextFieldArgs a = _args;
    a.text = text;
    rebuild(std::move(a));
}

double IAddSubTextField::inputHeight() const { return qMax(20.0, _args.textFieldHeight.value_or(28)); }

QColor IAddSubTextField::mainColor() const { return _args.mainColor.value_or(IColors::c_main_default()); }

void IAddSubTextField::_setDefault()
{
    if (Global::instance().isTouchScreen) {
        // Tests whether the optional is empty, not whether it is false: an earlier choice is kept,
        // and the dereference below can count on a value.
        if (!_isShowSystemKeyboard)
            _isShowSystemKeyboard = false;
        focusNode->setAllowSystemKeyboard(*_isShowSystemKeyboard);
        _useCustom = true;
    } else {
        focusNode->setAllowSystemKeyboard(true);
        _isShowSystemKeyboard = true;
        _useCustom = false;
    }
    if (_useCustom && _followerShowHide)
        showHideCallback = _followerShowHide;
    else
        showHideCallback = [](std::optional<bool>) {};
}

QString IAddSubTextField::stateText() const
{
    // The five states named here are those that _layoutBody turns into a pill. A new state added
    // to neither switch would become a pill without a label.
    switch (_args.addSubState) {
    case AddSubState::chooseSpec: return iTr(QStringLiteral("选规格"));
    case AddSubState::chooseBatch: return iTr(QStringLiteral("选批次"));
    case AddSubState::chooseShelf: return iTr(QStringLiteral("选日期"));
    case AddSubState::editBatch: return iTr(QStringLiteral("录批次"));
    case AddSubState::editShelf: return iTr(QStringLiteral("录日期"));
    default: return QString();
    }
}

QString IAddSubTextField::badgeText() const
{
    // Works on the owner's text, not the editor's. Zero, negative values and amounts within the
    // tolerance give an empty string, which hides the badge.
    const double qty = readLenientNumber(_args.text);
    return qty > INumber::kTolerance ? INumber::formatDoubleNumber(0, qty) : QString();
}

bool IAddSubTextField::isBadgeVisible() const { return !badgeText().isEmpty(); }

// Takes one of three ways: repaint only, when state and look are unchanged; swap minus and input
// beside a kept plus button; or clear the row and build it anew. The editor is moved between boxes
// and never made again, so its text and connections live on.
void IAddSubTextField::_layoutBody()
{
    // A new quantity alone ends here: from 1 to 2 no control is touched, and only a pill needs
    // repainting for its badge.
    if (_built && _builtState == _args.addSubState && _builtLook == _look()) {
        if (_single)
            _single->update();
        return;
    }
    const double h = inputHeight();
    const QSize tapArea(24 + 8, qRound(h + 8));
    auto makeInput = [&] {
        auto *box = new IFieldBox({Qt::transparent, IColors::c_border_color(), 1, 6});
        box->setFixedSize(qRound(SizeAdapt::iw(kInputWidth)), qRound(h));
        box->row()->setContentsMargins(2, 0, 2, 0);
        textController->setParent(box);
        // The box keeps a band of 1 for its outline at top and bottom, so a height of 28 leaves
        // 26.
        textController->setFixedHeight(qRound(h) - 2);
        box->row()->addWidget(textController);
        textController->show();
        // A tap on the box beside the text does nothing.
        box->setAttribute(Qt::WA_NoMousePropagation);
        return box;
    };
    auto makeMinus = [&] {
        return new StepIconButton(QStringLiteral("icon_minus"), mainColor(), tapArea, [this] { _subOnTap(); });
    };
    // A control that goes is hidden at once, so that no press lands on it before it is deleted.
    auto drop = [this](QWidget *w) {
        if (!w)
            return;
        // The editor is moved out first; otherwise it would be deleted with its box.
        if (w->isAncestorOf(textController)) {
            textController->setParent(this);
            textController->hide();
        }
        w->hide();
        // Deleted later, not now: the rebuild may come from the tap callback of this very control,
        // which is still running.
        w->deleteLater();
    };
    // The controls that come are shown now, not a turn later, with those that stay.
    auto showAll = [this] {
        for (int i = 0; i < _row->count(); ++i)
            if (QWidget *w = _row->itemAt(i)->widget())
                w->show();
    };
    const auto stepping = [](AddSubState s) { return s == AddSubState::onlyAdd || s == AddSubState::addSubChange; };
    // The states differ here, as equal ones with an equal look have returned above, so the else
    // branch is the way back to onlyAdd. A changed look goes to the full build, since the kept
    // plus button would have the old colour or size.
    if (_built && _builtLook == _look() && _plus && stepping(_builtState) && stepping(_args.addSubState)) {
        // Between the plus button alone and minus, figure and plus only those two come or go: the
        // plus button stays the same control, so a press on it and its release meet one widget.
        _builtState = _args.addSubState;
        if (_args.addSubState == AddSubState::addSubChange) {
            // The row is stretch, plus, gap at this point. Inserting at 1, 2 and 3 gives the same
            // order as the full build below, which the removal also counts on.
            _row->insertSpacing(1, qRound(_args.subLeftPadding.value_or(12)));
            _minus = makeMinus();
            _row->insertWidget(2, _minus);
            _inputBox = makeInput();
            _row->insertWidget(3, _inputBox);
        } else {
            // stretch, gap, minus, input, plus, gap: the gap, minus and input go.
            for (int i = 0; i < 3; ++i)
                delete _row->takeAt(1);
            // takeAt handed back the layout items alone; the widgets are still there and go now.
            drop(_minus);
            drop(_inputBox);
            _minus = _inputBox = nullptr;
        }
        showAll();
        return;
    }
    _built = true;
    _builtState = _args.addSubState;
    _builtLook = _look();
    // The input survives the change of state; everything else is made again.
    textController->setParent(this);
    textController->hide();
    while (QLayoutItem *item = _row->takeAt(0)) {
        drop(item->widget());
        delete item;
    }
    // Cleared so that the getters return null for controls the new state lacks, not widgets
    // waiting for deletion.
    _plus = _minus = _edit = _single = _inputBox = nullptr;

    auto makePlus = [&] {
        auto *b = new StepIconButton(QStringLiteral("icon_plus"), mainColor(), tapArea, [this] { _addOnTap(); });
        b->setObjectName(_args.addButtonKey);
        return b;
    };
    _row->addStretch(1);
    switch (_args.addSubState) {
    case AddSubState::onlyAdd:
        _plus = makePlus();
        _row->addWidget(_plus);
        break;
    case AddSubState::addSubChange:
        _row->addSpacing(qRound(_args.subLeftPadding.value_or(12)));
        _minus = makeMinus();
        _row->addWidget(_minus);
        _inputBox = makeInput();
        _row->addWidget(_inputBox);
        _plus = makePlus();
        _row->addWidget(_plus);
        break;
    case AddSubState::editMore:
        _row->addSpacing(40);
        _inputBox = makeInput();
        _row->addWidget(_inputBox);
        // moreCallback is looked up in _args when the call runs, so a button kept over a rebuild
        // uses the newest one.
        _edit = new StepIconButton(QStringLiteral("icon_edit"), mainColor(), tapArea, [this] {
            IDebounce::debounce([this] {
                fieldCall(_args.moreCallback);
            });
        });
        _edit->setObjectName(_args.addButtonKey);
        _row->addWidget(_edit);
        break;
    default:
        // The badge is passed as a function, not a text, because this pill outlives changes of the
        // quantity.
        _single = new OnlyOneButton(
            stateText(), mainColor(), [this] { return badgeText(); },
            [this] {
                IDebounce::debounce([this] {
                    fieldCall(_args.moreCallback);
                });
            });
        _row->addWidget(_single);
        break;
    }
    _row->addSpacing(qRound(_args.addRightPadding.value_or(0)));
    showAll();
}

bool IAddSubTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == textController && event->type() == QEvent::MouseButtonPress) {
        IKeyboard::becomeEnglishInputMode();
        if (Global::instance().isTouchScreen)
            QGuiApplication::inputMethod()->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void IAddSubTextField::_applyFontRule(const QString &text)
{
    // The length counts every character, the decimal point too: with a limit of 5, "12.50" keeps
    // the normal size and "123.50" gets 12.
    _provider->setFontSize(text.size() <= _args.changeStyleSet.length ? _provider->normalFontSize
                                                                      : std::optional<double>(12.0));
}

QString IAddSubTextField::normalise(const QString &text) const
{
    // The formatter picks the route: with onlyRetainValidBit the text is turned into a double
    // before formatting, otherwise it is formatted as a string.
    const int digits = inputFormatter->decimalLimit();
    if (inputFormatter->onlyRetainValidBit())
        return INumber::formatDoubleInvalidDigits(digits, readLenientNumber(text));
    return INumber::formatStringNumber(text, digits);
}

void IAddSubTextField::_onFocusChanged(bool hasFocus)
{
    if (hasFocus) {
        // Emptied so that typing starts afresh. The old value stays in lastInputText: "3" turns
        // into the hint, and leaving without typing brings it back.
        textController->setValue(TextEditingValue::collapsed(QString(), 0));
        fieldCall(_args.focusStatusCallback, true, QString());
        _setHintText();
        return;
    }
    _dealWithLastText();
    if (!_useCustom)
        fieldCall(_args.keyboardHideCallback);
    _setHintText();
}

void IAddSubTextField::_dealWithLastText()
{
    QString text = textController->text();
    if (text.isEmpty())
        text = lastInputText;
    const QString result = normalise(text);
    textController->setValue(TextEditingValue{result, -1, -1});
    // The focus is asked for, not assumed gone, since the panel's hiding also leads here.
    fieldCall(_args.focusStatusCallback, focusNode->hasFocus(), result);
    // Set before textDidChange goes out: the owner may rebuild from inside that call, and rebuild
    // stores its own text here.
    lastInputText = result;
    fieldCall(_args.textDidChange, result);
}

void IAddSubTextField::_setHintText()
{
    QString hint = lastInputText.isEmpty() ? QStringLiteral("0.00") : lastInputText;
    // One digit, dot or minus anywhere is enough for the text to be normalised; other texts are
    // shown as they are.
    static const QRegularExpression numeric(QStringLiteral("[0-9.\\-]"));
    if (hint.contains(numeric))
        hint = normalise(hint);
    _provider->setHintText(hint);
}

void IAddSubTextField::_addOnTap()
{
    // A tap right after tapping into the field (which emptied it) only ends the editing.
    const bool empty = textController->text().isEmpty();
    // Leads to _dealWithLastText through the focus handler and so refills an emptied editor, which
    // is why empty is read before this line and the figure after it.
    focusNode->unfocus();
    if (_useCustom && empty)
        return;
    const double a = readLenientNumber(textController->text());
    // The result is tested, not the current figure: with a maximum of 10, 9 may step to 10 but 9.5
    // gets the toast. The owner receives the step, not the new total.
    if (INumber::compare(a + 1, _maxValue) == Compare::AMoreThanB) {
        IToast::showToast(QStringLiteral("不能大于") + INumber::formatDoubleNumber(inputFormatter->decimalLimit(), _maxValue));
        return;
    }
    fieldCall(_args.addCallback, 1.0);
}

void IAddSubTextField::_subOnTap()
{
    const bool empty = textController->text().isEmpty();
    focusNode->unfocus();
    if (_useCustom && empty)
        return;
    const double a = readLenientNumber(textController->text());
    // Checked before the minimum, so 0.35 sends 0.35 and the minimum plays no part.
    if (a > INumber::kTolerance && a < 1) {
        // A fraction of one unit (a weight): the owner removes the whole remainder.
        fieldCall(_args.subCallback, a);
        return;
    }
    // Only a figure above the minimum may step down: with a minimum of 0, 1 passes and 0 gets the
    // toast.
    if (INumber::compare(a, _minValue) != Compare::AMoreThanB) {
        IToast::showToast(QStringLiteral("不能小于") + INumber::formatDoubleNumber(inputFormatter->decimalLimit(), _minValue));
        return;
    }
    fieldCall(_args.subCallback, 1.0);
}
