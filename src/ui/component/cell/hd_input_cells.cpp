/*
 * Builds three form rows, each a title line and an input field stacked in a column. The text and
 * number rows hand most of their arguments on to the field they create and leave the editing to
 * it. The drop-down row keeps its own state: edits, the clear button, focus changes and rebuild()
 * bring that state up to date and then call updateTrailing() and updateDropdown(), which derive
 * from it what is shown. The card of results is created on the first opening, parented to the
 * window so that it can overlap the form, and moved by an event filter on the field's ancestors.
 */
#include "ui/component/cell/hd_input_cells.h"

#include "common/helper_center/helper.h"
#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/base/framework_hooks.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_field_box.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/component/textfield/number_keyborad/i_no_keyboard_focus_node.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kDropdownMaxLength = 200;

// One builder shared by all rows, held in a function-local static so that it exists by the first
// call, whatever the order of static initialisation. It returns a reference because the setter
// assigns through it.
HDInputDropdownCell::SearchViewBuilder &searchViewBuilder()
{
    static HDInputDropdownCell::SearchViewBuilder b;
    return b;
}

} // namespace

// Owns redStar and tail from the call on, whichever way it returns: they are either parented to
// the line or deleted. A caller must not use a passed widget again after giving an empty title,
// nor a redStar passed with showRedStar off.
QWidget *HDTitleLine::build(const QString &title, bool showRedStar, QWidget *redStar, QWidget *tail, QWidget *parent)
{
    if (title.isEmpty()) {
        delete redStar;
        delete tail;
        return nullptr;
    }
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("titleLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *text = new ICommonText(TextSet::normal(title), {}, line);
    text->setObjectName(QStringLiteral("cellTitle"));
    row->addWidget(text, 0, Qt::AlignVCenter);
    if (showRedStar) {
        QWidget *mark = redStar ? redStar : ICellText::redStar(kMarkSlot, 14);
        mark->setParent(line);
        mark->setObjectName(QStringLiteral("redStar"));
        mark->setFixedWidth(kMarkSlot);
        row->addWidget(mark, 0, Qt::AlignVCenter);
    } else {
        delete redStar;
    }
    // The stretch takes the spare width, which keeps the mark next to the title and pushes the
    // tail to the right edge.
    row->addStretch(1);
    if (tail) {
        tail->setParent(line);
        row->addWidget(tail, 0, Qt::AlignVCenter);
    }
    return line;
}

HDNormalInputCell::HDNormalInputCell(HDNormalInputCellArgs a, QWidget *parent)
    : QWidget(parent), _background(a.backgroundColor), _margin(a.margin)
{
    setObjectName(QStringLiteral("HDNormalInputCell"));
    if (a.width)
        setFixedWidth(int(*a.width));
    auto *col = new QVBoxLayout(this);
    // The layout is inset by margin and padding together, while paintEvent() takes off the margin
    // alone. With a margin of 4 and a padding of 8 the field starts at 12 and the background at 4,
    // so the fill shows around the content.
    col->setContentsMargins(a.margin + a.padding);
    col->setSpacing(0);
    _titleLine = HDTitleLine::build(a.title, a.showRedStar, a.redStar, a.tail, this);
    _field = new INormalTextField({.text = a.text, .hintText = a.hintText, .keyboardType = a.keyboardType,
                                   .inputFormatters = a.inputFormatters, .maxLength = a.maxLength,
                                   .textAlign = Qt::AlignLeft, .prefix = a.prefix, .prefixWidth = a.prefixWidth,
                                   .suffix = a.suffix, .suffixWidth = a.suffixWidth, .showClear = true,
                                   .cellStatus = a.cellStatus, .autofocus = a.autofocus, .textSet = a.textSet,
                                   .tag = a.tag, .enterWrap = a.enterWrap, .textDidChange = a.textDidChange,
                                   .textSubmitted = a.textSubmitted, .focusStatusCallback = a.focusStatusCallback,
                                   .didCreateController = a.didCreateController},
                                  this);
    // Any position other than bottom puts the title above. The gap is added only along with a
    // title, so a row without one has no empty strip.
    const bool bottom = a.titlePosition == MarkPosition::bottom;
    if (_titleLine && !bottom) {
        col->addWidget(_titleLine);
        col->addSpacing(HDTitleLine::kGap);
    }
    col->addWidget(_field);
    if (_titleLine && bottom) {
        col->addSpacing(HDTitleLine::kGap);
        col->addWidget(_titleLine);
    }
}

void HDNormalInputCell::paintEvent(QPaintEvent *)
{
    if (!_background)
        return;
    QPainter p(this);
    p.fillRect(rect().marginsRemoved(_margin), *_background);
}

HDNumberInputCell::HDNumberInputCell(QMargins margin, QMargins padding, std::function<void(const QString &)> textDidChange,
                                     HDNumberInputCellArgs a, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HDNumberInputCell"));
    if (a.width)
        setFixedWidth(int(*a.width));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(margin + padding);
    col->setSpacing(0);
    // No custom mark or tail here: a required number row gets the default star, and an empty title
    // gives nullptr, which is checked before the layout uses it.
    _titleLine = HDTitleLine::build(a.title, a.showRedStar, nullptr, nullptr, this);
    if (_titleLine) {
        col->addWidget(_titleLine);
        col->addSpacing(HDTitleLine::kGap);
    }
    _field = new INumberTextField({.text = a.text, .inputFormatter = a.inputFormatter,
                                   .focusResponderOfText = a.focusResponderOfText, .whenCleanUnFocus = a.whenCleanUnFocus,
                                   .showClear = false, .cellStatus = a.cellStatus, .autofocus = false,
                                   .textAlign = a.textAlign, .fillColor = a.fillColor, .borderColor = a.borderColor,
                                   .prefix = a.prefix, .prefixWidth = a.prefixWidth, .suffix = a.suffix,
                                   .suffixWidth = a.suffixWidth, .textDidChange = std::move(textDidChange),
                                   .textSubmitted = a.textSubmitted, .focusStatusCallback = a.focusStatusCallback,
                                   .keyboardHideCallback = a.keyboardHideCallback,
                                   .didCreateFocusNode = a.didCreateFocusNode},
                                  this);
    col->addWidget(_field);
}

void HDInputDropdownCell::setSearchViewBuilder(SearchViewBuilder builder) { searchViewBuilder() = std::move(builder); }

HDInputDropdownCell::HDInputDropdownCell(QMargins margin, double width, double dropdownWidth, bool showDropdown,
                                         const QString &initial, std::function<void(const QString &)> textDidChange,
                                         std::function<void(IFocusNode *)> focusNodeCallback, QWidget *parent)
    : QWidget(parent), _dropdownWidth(dropdownWidth), _showDropdown(showDropdown),
      _textDidChange(std::move(textDidChange)), _focusNodeCallback(std::move(focusNodeCallback))
{
    setObjectName(QStringLiteral("HDInputDropdownCell"));
    // The margins are added on top, so the box itself keeps the requested width: 300 with 10 on
    // each side makes a row 320 wide. A fraction in the width is cut off.
    setFixedWidth(int(width) + margin.left() + margin.right());
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(margin);
    col->setSpacing(0);
    // The title is a fixed non-empty text, so build() cannot return nullptr and the result goes
    // into the layout unchecked.
    col->addWidget(HDTitleLine::build(QStringLiteral("商品名称"), true, nullptr, nullptr, this));
    col->addSpacing(HDTitleLine::kGap);

    auto *box = new IFieldBox({.fill = IColors::c_white(), .border = IColors::c_black(Opa::p40), .borderWidth = 1,
                               .radius = 6},
                              this);
    _editor = new ITextController(box);
    _editor->setObjectName(QStringLiteral("dropdownEditor"));
    _editor->setMaxLength(kDropdownMaxLength);
    _editor->setFrame(false);
    _editor->setPlaceholderText(QStringLiteral("请输入"));
    _editor->setInputMethodHints(Qt::ImhMultiLine);
    _editor->setTextMargins(8, 8, 8, 8);
    const TextSet enable = TextSet::enable();
    const TextStyle style = TextSet::toTextStyleFromTextSet(enable, WhatSet::enable);
    _editor->setFont(style.font());
    QPalette pal = _editor->palette();
    pal.setColor(QPalette::Text, style.color);
    pal.setColor(QPalette::PlaceholderText, IColors::c_text_hint());
    pal.setColor(QPalette::Base, Qt::transparent);
    _editor->setPalette(pal);
    _editor->setCaret(IColors::c_main_default(), 2);
    _focusNode = new IFocusNode(this);
    _focusNode->attach(_editor);
    box->row()->addWidget(_editor, 1);
    _trailing = new QWidget(box);
    auto *tl = new QHBoxLayout(_trailing);
    tl->setContentsMargins(0, 1, 1, 1);
    // Clearing sets the editor and the row's text itself and then refreshes both dependants. The
    // owner is told first, so during its callback the row's text is still the old one; the lines
    // after it empty the field even if the owner calls rebuild() from there.
    _clear = new IClearButton([this] {
        if (_textDidChange)
            _textDidChange(QString());
        _editor->setValue(QString());
        text.set(QString());
        updateTrailing();
        updateDropdown();
    }, _trailing);
    tl->addWidget(_clear, 0, Qt::AlignCenter);
    box->row()->addWidget(_trailing);
    col->addWidget(box);

    // The text is stored before the owner is told, so a rebuild() called from within the callback
    // already works with the new text. The two updates afterwards cover an owner that does not
    // rebuild.
    connect(_editor, &ITextController::userEdited, this, [this](const QString &t) {
        text.set(t);
        if (_textDidChange)
            _textDidChange(t);
        updateTrailing();
        updateDropdown();
    });
    // The delayed call captures nothing of this row, so it can still run after the row has been
    // destroyed.
    connect(_editor, &QLineEdit::returnPressed, this, [] {
        Helper::delayed(CallContext::none(), [] { FrameworkHooks::callHideKeyboard(); }, 0.2);
    });
    connect(_focusNode, &IFocusNode::focusChanged, this, [this](bool f) { onFocus(f); });
    _editor->installEventFilter(this);
    // Must come last: rebuild() uses the focus node, the clear button and the trailing slot
    // created above. It also makes the first call to the owner's focus node callback, while the
    // constructor is still running.
    rebuild(showDropdown, initial);
}

HDInputDropdownCell::~HDInputDropdownCell()
{
    // The editor goes with the children, after this row's own parts: the focus it gives up then
    // must not reach them. The card lives on the window, so it is taken down here.
    QObject::disconnect(_focusNode, nullptr, this, nullptr);
    // A QPointer is null by now if the window has already destroyed the card, and deleting null
    // does nothing.
    delete _card;
}

void HDInputDropdownCell::rebuild(bool showDropdown, const QString &newText)
{
    _showDropdown = showDropdown;
    // While the user is typing, the editor wins: with "ab" in a focused field, an owner passing
    // "a" changes nothing, but the flag is still taken. Without the focus the field would become
    // "a".
    if (!_focusNode->hasFocus()) {
        _editor->setValue(newText);
        text.set(newText);
    }
    // Called on every rebuild, not just once, so the owner's callback has to cope with receiving
    // the same node again.
    if (_focusNodeCallback)
        _focusNodeCallback(_focusNode);
    updateTrailing();
    updateDropdown();
}

bool HDInputDropdownCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _editor && event->type() == QEvent::MouseButtonPress)
        IKeyboard::restoreLastKeyboard();
    // The field moves in the window when anything between them moves or is resized (the form
    // scrolls, the window changes size): the open card follows it.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && _card && _card->isVisible())
        placeCard();
    // Nothing is swallowed here: the filter only reacts, and the watched widgets go on to handle
    // their own events.
    return QWidget::eventFilter(watched, event);
}

void HDInputDropdownCell::onFocus(bool focus)
{
    // Both updates below read hasFocus and text, so these are set first. Reading the editor again
    // also picks up a value that reached it without a user edit. On losing the focus, the same
    // path hides the clear button and the card.
    hasFocus.set(focus);
    text.set(_editor->text());
    if (focus)
        IKeyboard::restoreInputMode();
    else
        IKeyboard::saveLastInputMode();
    updateTrailing();
    updateDropdown();
}

void HDInputDropdownCell::updateTrailing()
{
    const bool show = !text().isEmpty() && hasFocus();
    _clear->setVisible(show);
    // Shown, the slot is 35 by 46, and its layout margins leave 34 by 44 for the button. Hidden,
    // it shrinks to 7, which gives the width back to the editor and keeps a small gap at the right
    // edge.
    _trailing->setFixedSize(show ? 35 : 7, 46);
}

void HDInputDropdownCell::updateDropdown()
{
    // One option (the text itself) while the flag is on and there is text; open while focused.
    const bool open = _showDropdown && !text().isEmpty() && hasFocus();
    // The card is hidden, not deleted, so the search view inside it survives and is reused at the
    // next opening.
    if (!open) {
        if (_card)
            _card->hide();
        return;
    }
    // Looked up on opening and not in the constructor, since the row may not have been placed in
    // its final window by then.
    QWidget *top = window();
    if (!_card) {
        // A raised card (elevation 20) with no ground of its own: the results draw their own.
        auto *card = new QWidget(top);
        card->setObjectName(QStringLiteral("dropdownCard"));
        card->setAttribute(Qt::WA_TranslucentBackground);
        auto *shadow = new QGraphicsDropShadowEffect(card);
        shadow->setBlurRadius(40);
        shadow->setOffset(0, 10);
        shadow->setColor(QColor(0, 0, 0, 70));
        card->setGraphicsEffect(shadow);
        auto *lay = new QVBoxLayout(card);
        lay->setContentsMargins(0, 0, 0, 0);
        // The builder is asked only once per row, when the card is created. With none set the card
        // stays empty, and a builder set later does not reach this card.
        if (searchViewBuilder())
            lay->addWidget(searchViewBuilder()(card));
        _card = card;
    }
    // Watch every widget between the field and the window.
    for (QWidget *w = _editor->parentWidget(); w && w != top; w = w->parentWidget()) {
        // Each ancestor is recorded once, however often the card opens. The entries are QPointers,
        // so one whose widget is gone turns null and cannot be mistaken for a new widget at the
        // same address.
        if (!_watched.contains(w)) {
            w->installEventFilter(this);
            _watched << w;
        }
    }
    // The width is fixed before adjustSize(), so the height follows the content at that width. A
    // child added to a window already on screen stays hidden until show(), and raise() puts it
    // above its siblings.
    _card->setFixedWidth(int(_dropdownWidth));
    _card->adjustSize();
    placeCard();
    _card->show();
    _card->raise();
}

void HDInputDropdownCell::placeCard()
{
    const QWidget *field = _editor->parentWidget();
    // The card's top left corner meets the box's bottom left one, in the coordinates of the card's
    // parent. A box 48 high at (40, 100) in the window puts the card at (40, 148). mapTo() needs
    // that parent to be an ancestor of the box.
    _card->move(field->mapTo(_card->parentWidget(), QPoint(0, field->height())));
}
