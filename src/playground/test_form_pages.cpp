/*
 * Each of the three pages here holds its own state, hands it to its child widgets and takes
 * changes back through callbacks, after which it may push the new state down again. The form page
 * does this for its choice cells, and the date page for one range shown in four places. The table
 * page shares one sideways scroll position between a fixed header and the painted rows, both drawn
 * by the same cell painter so that their columns line up.
 */
#include "playground/test_form_pages.h"

#include "common/style/i_colors.h"
#include "common/utils/mine_log_util.h"
#include "playground/test_playground.h"
#include "router/i_router.h"
#include "ui/base/filter_date_dispatcher.h"
#include "ui/component/bar/i_search_bar_view.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/dialog/i_multi_normal_text_field_alert.h"
#include "ui/component/picker/i_custom_date_view.h"
#include "ui/component/refresh/i_common_refresher.h"
#include "ui/component/text/i_common_text_view.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Compact JSON text; dump() yields UTF-8, which is what fromStdString expects.
QString formJsonText(const Json &j) { return QString::fromStdString(j.dump()); }

// Fields of the checker other than these three keep their defaults.
FilterChecker formOption(const QString &text, int64_t id, const QString &tag)
{
    FilterChecker c;
    c.text = text;
    c.id = id;
    c.tag = tag;
    return c;
}

// Prepares the page and returns its empty column; the caller adds the bar and the content. Pass an
// opaque colour, because name() writes only red, green and blue and loses the alpha.
QVBoxLayout *formColumn(QWidget *page, const QString &name, const QColor &background = IColors::c_background())
{
    page->setObjectName(name);
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("%1 { background: %2; }").arg(QString::fromLatin1(page->metaObject()->className()), background.name()));
    auto *col = new QVBoxLayout(page);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    return col;
}

// The box has no parent, so the widget it is given to must take it over. A size with a zero or
// negative side counts as empty and leaves the box unfixed.
QWidget *formSolidBox(const QColor &color, QSize size)
{
    auto *box = new QWidget;
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    if (!size.isEmpty())
        box->setFixedSize(size);
    return box;
}

// A red box with no size of its own fills the side slot of the field it is given to, as tall as
// the field and as wide as the slot.
class FormSlotFill : public QWidget {
public:
    explicit FormSlotFill(const QColor &color)
    {
        setObjectName(QStringLiteral("formPrefixBox"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: %1;").arg(color.name()));
    }

protected:
    // Moves the event filter along with the box. ParentAboutToChange comes while the old parent is
    // still set, the last chance to take the filter off it; ParentChange comes once the new one is
    // in place.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ParentAboutToChange && parentWidget())
            parentWidget()->removeEventFilter(this);
        if (e->type() == QEvent::ParentChange && parentWidget()) {
            parentWidget()->installEventFilter(this);
            // The new parent may already have its final size and send no further Resize, so the
            // box is fitted at once.
            fill();
        }
        return QWidget::event(e);
    }
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // Follows later size changes of the parent. The event is passed on and not swallowed, so
        // the parent still handles its own resize.
        if (watched == parentWidget() && e->type() == QEvent::Resize)
            fill();
        return QWidget::eventFilter(watched, e);
    }

private:
    void fill()
    {
        // A parent that is not laid out yet has no usable size and is skipped; its first real
        // Resize brings the call back. A parent of 18 by 40 makes the box 18 by 40.
        if (parentWidget() && parentWidget()->width() > 0 && parentWidget()->height() > 0)
            setFixedSize(parentWidget()->size());
    }
};

// The white rounded card behind the two form columns.
class FormCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the rounded shape is filled, so the page background shows at the four corners.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, Qt::white);
    }
};

// Wraps a finished form column, which must already have its layout when it is handed over; the
// scroll area then owns it. The body is resized to the viewport's width, so there is no horizontal
// bar and a column has to fit the width it gets.
QScrollArea *formScroll(QWidget *body, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(body);
    body->setAutoFillBackground(false); // setWidget turns it on, which greys the white card
    return scroll;
}

const QColor kFormLightBlueAccent(0x40, 0xC4, 0xFF);
const QColor kFormOrange(0xFF, 0x98, 0x00);

// The header row and the body rows of the wide table paint the same columns.
void formPaintCells(QPainter &p, const QRect &rect, const QStringList &texts, const QList<int> &widths, int offset, bool header)
{
    // Font and pen are set before the save() below so that they still hold after restore(), when
    // the lead cell is drawn. They stay changed on the painter after the call.
    QFont f = p.font();
    f.setPixelSize(15);
    f.setBold(header);
    p.setFont(f);
    p.setPen(IColors::c_text_black());
    // Column 0 is pinned: the other columns scroll beneath its edge, and it is drawn last at a
    // fixed place.
    const int lead = TestHPage::kLeadWidth;
    p.save();
    // Cuts the scrolled cells off at the lead column's right edge and at the row's own bounds.
    p.setClipRect(QRect(rect.left() + lead, rect.top(), rect.width() - lead, rect.height()));
    // Scrolling moves the start to the left. With an offset of 300 and a first scrolling column of
    // 300, that column lies wholly behind the lead and the next one begins exactly at its edge.
    int x = rect.left() + lead - offset;
    // Stops at the shorter of the two lists, so a missing text or width ends the row instead of
    // reading past the end.
    for (int c = 1; c < texts.size() && c < widths.size(); ++c) {
        QRect cell(x + 16, rect.top(), widths[c] - 16, rect.height());
        if (!header && c == 1) {
            // The green bell of the status column.
            p.setBrush(QColor(0x4C, 0xAF, 0x50));
            p.setPen(Qt::NoPen);
            // The bell is 14 wide around this point, from 1 to 15 pixels into the cell. The curve
            // peaks 4.75 above the point, since its control points at -8 are never reached, and
            // the small circle hangs below the rim.
            const QPointF mid(cell.left() + 8, rect.center().y() + 0.5);
            QPainterPath bell;
            bell.moveTo(mid + QPointF(-7, 5));
            bell.cubicTo(mid + QPointF(-6, -8), mid + QPointF(6, -8), mid + QPointF(7, 5));
            bell.closeSubpath();
            p.drawPath(bell);
            p.drawEllipse(mid + QPointF(0, 7), 2, 2);
            // The outline was switched off for the bell, and drawText needs a pen again. The text
            // then starts 22 pixels in, which leaves 7 clear after the bell.
            p.setPen(IColors::c_text_black());
            cell.adjust(22, 0, 0, 0);
        }
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, texts[c]);
        x += widths[c];
    }
    // Lifts the clip; the lead cell lies outside it and could not be drawn otherwise.
    p.restore();
    p.fillRect(QRect(rect.left(), rect.top(), lead, rect.height()), Qt::white);
    // value(0) gives an empty string for an empty list, where an index would fail.
    p.drawText(QRect(rect.left() + 16, rect.top(), lead - 16, rect.height()), Qt::AlignLeft | Qt::AlignVCenter, texts.value(0));
    // bottom() is the last pixel row inside the rectangle, so the line belongs to this row and is
    // not painted over by the next one.
    p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), IColors::c_line());
}

// Stays outside the scrolling list, so it does not move with it. It keeps its own copy of the
// widths and learns the sideways position only through setOffset, which must be called whenever
// the scroll bar moves.
class FormTableHeader : public QWidget {
public:
    FormTableHeader(const QList<int> &widths, QWidget *parent) : QWidget(parent), _widths(widths)
    {
        setObjectName(QStringLiteral("testHHeader"));
        setFixedHeight(TestHPage::kHeaderHeight);
    }
    void setOffset(int offset)
    {
        _offset = offset;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        formPaintCells(p, rect(), TestHPage::headers(), _widths, _offset, true);
    }

private:
    QList<int> _widths;
    int _offset = 0;
};

} // namespace

// ---- TestBPage ----

TestBPage::TestBPage(const SendArguments &, QWidget *parent) : BaseStateful(parent), _search(std::make_unique<ISearchBarController>())
{
    // The id and the tag carry the same number, once as an integer and once as text. All the
    // values set from here to _tapValue must be in place before buildLeft() runs below, because
    // the cells are made from them.
    for (int i = 1; i <= 10; ++i)
        _customers << formOption(QStringLiteral("客户%1").arg(i), i, QString::number(i));
    // A separately built checker with the same text, id and tag as the third customer, not a
    // reference into _customers.
    _values = {formOption(QStringLiteral("客户3"), 3, QStringLiteral("3"))};
    _second = _customers.last();
    _actions = {formOption(QStringLiteral("修改"), 1, QStringLiteral("modify")), formOption(QStringLiteral("删除"), 2, QStringLiteral("delete")),
                formOption(QStringLiteral("新增"), 3, QStringLiteral("add"))};
    _action = _actions[1];
    _tapValue = formOption(QStringLiteral("横向选择2"), 0, QStringLiteral("12"));

    QVBoxLayout *col = formColumn(this, QStringLiteral("TestBPage"));
    col->addWidget(playground::pageBar({.title = QStringLiteral("textField"), .transition = ITransition::present,
                                        .background = IColors::c_main_default()},
                                       this));
    auto *inset = new QHBoxLayout();
    inset->setContentsMargins(16, 0, 16, 0);
    auto *card = new FormCard(this);
    card->setObjectName(QStringLiteral("testBCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    // Equal stretch gives each column half of the card, and each scrolls on its own.
    row->addWidget(formScroll(buildLeft(), card), 1);
    row->addWidget(formScroll(buildRight(), card), 1);
    inset->addWidget(card);
    col->addLayout(inset, 1);
}

// Defined here, where ISearchBarController is a complete type, as the unique_ptr needs in order to
// delete it.
TestBPage::~TestBPage() = default;

// Builds the cell's arguments afresh from _customers as it stands at the call. Every call also
// makes a new tail button without a parent, so a rebuild never hands over a widget that was
// already used.
ISelectiveCellArgs TestBPage::multiArgs()
{
    auto *auto3 = new ICustomButton({.text = QStringLiteral("自动生成"),
                                     .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()}),
                                     .backgroundColors = {Qt::white}, .height = 30});
    ISelectiveCellArgs a;
    a.title = QStringLiteral("标题标题标题标题标题标题标题标");
    a.showRedStar = true;
    a.titleTail = auto3;
    a.checkers = _customers;
    a.multiChoice = true;
    a.popPosition = MarkPosition::bottom;
    // Keeps the page's copy of the selection current, so that a later rebuild starts from what the
    // user chose and not from the initial value.
    a.onTapSelect = [this](const QList<FilterChecker> &chosen) { _values = chosen; };
    a.onTapAdd = [this] {
        MineLogUtil::log(QStringLiteral("onTapAdd onTapAdd onTapAdd"));
        const FilterChecker added = formOption(QStringLiteral("客户11"), 11, QStringLiteral("11"));
        // The entry joins both lists before the rebuild, so it is offered and already chosen: the
        // first tap on a fresh page goes from 10 choices with 1 selected to 11 with 2.
        _customers << added;
        _values << added;
        rebuildMulti();
    };
    a.margin = QMargins(5, 5, 5, 5);
    a.backgroundColor = IColors::c_background();
    return a;
}

// Needs _multi, which buildLeft() creates. The add callback is its caller and cannot fire before
// the cell exists.
void TestBPage::rebuildMulti() { _multi->rebuild(_values, multiArgs()); }

// The first call makes the cell without a parent, and later calls rebuild the same cell in place,
// so its position in the layout stays. A tap changes the value and comes back here: the cell goes
// from 横向选择2 to 横向选择4, and further taps leave it there.
void TestBPage::rebuildTapCell()
{
    ISelectiveCellArgs a;
    a.title = QStringLiteral("标题标题标题标题标题标题标题标");
    a.titlePosition = MarkPosition::bottom;
    a.onTap = [this] {
        MineLogUtil::log(QStringLiteral("去选择其他的"));
        _tapValue = formOption(QStringLiteral("横向选择4"), 0, QStringLiteral("12"));
        rebuildTapCell();
    };
    a.backgroundColor = IColors::c_background();
    if (_tapCell)
        _tapCell->rebuild({_tapValue}, a);
    else
        _tapCell = new ISelectiveCell({_tapValue}, a);
}

// Returns the column without a parent; formScroll() hands it to the scroll area that owns it. The
// layout's own spacing is zero, so every distance between cells is an explicit gap.
QWidget *TestBPage::buildLeft()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 0, 20, 0);
    col->setSpacing(0);
    auto gap = [col](int h) { col->addSpacing(h); };

    col->addWidget(new INormalTextField({.borderColor = IColors::c_black(Opa::p50), .borderWidth = 1}, body));
    gap(10);
    // Shared by the tail button and the suffix button, so the log does not tell which of the two
    // was tapped.
    auto logAuto = [] { MineLogUtil::log(QStringLiteral("点击自动生成")); };
    auto *autoButton = new ICustomButton({.text = QStringLiteral("自动生成"),
                                          .textStyleSet = TextSet::normal(QString(), {.color = IColors::c_main_default()}),
                                          .backgroundColors = {Qt::white}, .height = 30, .onTap = logAuto});
    autoButton->setObjectName(QStringLiteral("autoMake"));
    auto *suffix = new ICustomButton({.backgroundColors = {Qt::white}, .height = 30, .onTap = logAuto});
    suffix->setObjectName(QStringLiteral("autoMakeSuffix"));
    col->addWidget(new HDNormalInputCell({.title = QStringLiteral("标题标题标题标题标题标题标题标题"), .showRedStar = true,
                                          .tail = autoButton, .suffix = suffix, .suffixWidth = 40,
                                          .margin = QMargins(5, 5, 5, 5), .backgroundColor = IColors::c_background()},
                                         body));
    gap(10);
    _multi = new ISelectiveCell(_values, multiArgs(), body);
    _multi->setObjectName(QStringLiteral("testMultiCell"));
    col->addWidget(_multi);
    gap(10);
    // Twelve repeats make a title of 24 characters, used once in the cell's default title position
    // and once with the bottom position. Both cells pass an empty widget as redStar.
    const QString longTitle = QStringLiteral("标题").repeated(12);
    col->addWidget(new HDNormalInputCell({.title = longTitle, .showRedStar = true, .redStar = new QWidget,
                                          .margin = QMargins(5, 5, 5, 5), .backgroundColor = IColors::c_background()},
                                         body));
    gap(10);
    col->addWidget(new HDNormalInputCell({.title = longTitle, .titlePosition = MarkPosition::bottom, .showRedStar = true,
                                          .redStar = new QWidget, .margin = QMargins(5, 5, 5, 5),
                                          .backgroundColor = IColors::c_background()},
                                         body));
    gap(10);
    {
        // The field has no margin of its own: a holder gives it the inset of the cells above.
        auto *holder = new QWidget(body);
        holder->setObjectName(QStringLiteral("testNumberHolder"));
        auto *inset = new QVBoxLayout(holder);
        inset->setContentsMargins(5, 5, 5, 5);
        auto *number = new INumberTextField({.fillColor = IColors::c_black(Opa::p50)}, holder);
        number->setObjectName(QStringLiteral("testNumberField"));
        inset->addWidget(number);
        col->addWidget(holder);
    }
    gap(10);
    gap(10);
    // No selection callback is set for this cell or the next, so a choice made in them is not
    // written back to _second or _action here.
    ISelectiveCellArgs eight;
    eight.title = QStringLiteral("标题标题标题标题标题标题标题标");
    eight.titlePosition = MarkPosition::bottom;
    eight.checkers = _customers;
    eight.popPosition = MarkPosition::top;
    eight.borderColor = IColors::c_main_default();
    eight.backgroundColor = IColors::c_background();
    _customerCell = new ISelectiveCell({_second}, eight, body);
    _customerCell->setObjectName(QStringLiteral("testCustomerCell"));
    col->addWidget(_customerCell);
    gap(10);
    ISelectiveCellArgs nine;
    nine.title = QStringLiteral("标题标题");
    nine.titlePosition = MarkPosition::bottom;
    nine.checkers = _actions;
    nine.popPosition = MarkPosition::top;
    nine.popValueAlign = Qt::AlignHCenter;
    nine.showPopRightMark = false;
    nine.borderColor = kFormOrange;
    nine.backgroundColor = IColors::c_background();
    _actionCell = new ISelectiveCell({_action}, nine, body);
    _actionCell->setObjectName(QStringLiteral("testActionCell"));
    col->addWidget(_actionCell);
    gap(10);
    // Creates _tapCell, so it has to run before the parent and the object name are set on it.
    rebuildTapCell();
    _tapCell->setParent(body);
    _tapCell->setObjectName(QStringLiteral("testTapCell"));
    col->addWidget(_tapCell);
    // Leaves free room under the last cell when the column is scrolled to its end.
    gap(100);
    col->addStretch(1);
    return body;
}

QWidget *TestBPage::buildRight()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(20, 0, 20, 0);
    col->setSpacing(0);
    // The page owns the controller and the bar only borrows it, so the bar must not be used beyond
    // the page's life.
    auto *search = new ISearchBar({.controller = _search.get(), .backgroundColor = kFormLightBlueAccent,
                                   .hintText = QStringLiteral("商品名称/简拼/条形码/备注"), .suffixStyle = SuffixStyle::scan,
                                   .focusResponder = FocusResponderOfText::selection, .tailStyle = TailStyle::cancel},
                                  body);
    col->addWidget(search);
    col->addSpacing(20);
    // The two sides show both ways to size a side widget: the prefix fits itself to its parent,
    // while the suffix keeps its fixed 15 by 30.
    col->addWidget(new INormalTextField({.prefix = new FormSlotFill(Qt::red), .prefixWidth = 18,
                                         .suffix = formSolidBox(Qt::red, QSize(15, 30)), .suffixWidth = 18},
                                        body));
    // Each call makes a new factor, so rows are never shared between alerts.
    auto input = [](const QString &title, MarkPosition position, const QString &value, const QString &hint, const QString &tag) {
        auto f = std::make_shared<NormalAlertFactor>();
        f->title = title;
        f->position = position;
        f->value = value;
        f->hint = hint;
        f->tag = tag;
        f->cellStyle = CellStyle::bold;
        return f;
    };
    // The rows are kept as a function and not as a list: they are built at each tap, so text typed
    // into an earlier alert cannot turn up in the next one.
    struct AlertButton {
        QString text;
        std::function<QList<NormalAlertFactorPtr>()> rows;
    };
    const QList<AlertButton> buttons = {
        {QStringLiteral("新增一级分类"), [input] { return QList<NormalAlertFactorPtr>{input(QString(), MarkPosition::top, QString(), QStringLiteral("请输入名称11"), QStringLiteral("cell1"))}; }},
        {QStringLiteral("新增子分类"), [input] { return QList<NormalAlertFactorPtr>{input(QStringLiteral("上级分类：水果生鲜"), MarkPosition::bottom, QString(), QStringLiteral("请输入名称"), QStringLiteral("cell1"))}; }},
        {QStringLiteral("修改子分类"), [input] {
             NormalAlertFactorPtr choice = input(QStringLiteral("上级分类"), MarkPosition::top, QStringLiteral("粮食商品"), QStringLiteral("请输入名称"), QStringLiteral("cell2"));
             // Changes this one row from the default kind to a selecting one, which is why it is
             // held in a variable before it joins the list.
             choice->factorType = FactorType::select;
             return QList<NormalAlertFactorPtr>{input(QStringLiteral("分类名称"), MarkPosition::top, QStringLiteral("饮料"), QStringLiteral("请输入名称"), QStringLiteral("cell1")), choice};
         }},
    };
    for (const AlertButton &b : buttons) {
        col->addSpacing(20);
        // The tap outlives the local button list, so it captures copies of the function and the
        // title and no reference to b.
        auto rows = b.rows;
        const QString title = b.text;
        col->addWidget(playground::button(title, [rows, title] { IMultiNormalTextFieldAlert::show(rows(), title); }), 0, Qt::AlignLeft);
    }
    col->addStretch(1);
    return body;
}

// ---- TestGPage ----

TestGPage::TestGPage(const SendArguments &, QWidget *parent) : BaseStateful(parent), _item(FilterDateDispatcher().installTodayItem())
{
    QVBoxLayout *col = formColumn(this, QStringLiteral("TestGPage"));
    col->addWidget(playground::pageBar({.title = QStringLiteral("GG Page")}, this));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addSpacing(20);
    _range = new TestTextSlot({TextSet::normal(rangeText())}, {}, this);
    _range->setObjectName(QStringLiteral("testGRange"));
    // An invisible button laid over the range text makes the text tappable. It is a child of the
    // slot, so it moves and goes with it.
    auto *tap = new ICustomButton({.backgroundColors = {Qt::transparent}, .borderWidth = 0, .onTap = [this] { openPanel(); }}, _range);
    tap->setObjectName(QStringLiteral("testGRangeTap"));
    // The slot has no laid-out size yet, so the button is fitted on the next pass of the event
    // loop. With tap as the context object the call is dropped if the button is deleted first.
    QTimer::singleShot(0, tap, [tap, slot = _range] { tap->setGeometry(slot->rect()); tap->raise(); });
    body->addWidget(_range, 0, Qt::AlignLeft);
    body->addSpacing(20);
    for (DateType type : {DateType::filter, DateType::trans, DateType::onlyCustom}) {
        // The three fields differ only in dateType; they start from the same item and report to
        // the same handler. Each is kept in _views so that a change in one can reach the others.
        auto *view = new ICustomDateView({.timeItem = _item, .onChanged = [this](const TimeItem &item) { onFieldItem(item); },
                                          .dateType = type},
                                         this);
        _views << view;
        body->addWidget(view);
    }
    body->addStretch(1);
    col->addLayout(body, 1);
}

QString TestGPage::rangeText() const { return _item.begin + QStringLiteral(" ~ ") + _item.end; }

void TestGPage::openPanel()
{
    // The bottom-left corner of the range text in global coordinates, so the panel opens right
    // below it.
    const QPoint below = _range->mapToGlobal(QPoint(0, _range->height()));
    DatePickerDropOneView::show(this, [] {}, QPointF(below), [this](const TimeItem &item) { onPanelItem(item); }, _item, 200);
}

void TestGPage::onPanelItem(const TimeItem &item)
{
    const QString map = formJsonText(item.toJson());
    MineLogUtil::log(QStringLiteral("time: ") + map);
    // Only begin and end are compared: picking the range already shown is logged a second time and
    // changes nothing, not even other fields of the item.
    if (item.begin == _item.begin && item.end == _item.end) {
        MineLogUtil::log(QStringLiteral("time 33: ") + map);
        return;
    }
    _item = item;
    rebuild();
}

// Unlike the panel's handler this one does not compare, so each report from a field causes a
// rebuild, even with an unchanged range.
void TestGPage::onFieldItem(const TimeItem &item)
{
    _item = item;
    rebuild();
}

// Pushes _item to the range text and to all the fields, including the one that reported the
// change. setTimeItem must not answer through onChanged, because onFieldItem would call this again
// without end.
void TestGPage::rebuild()
{
    ++_rebuilds;
    _range->setSets({TextSet::normal(rangeText())});
    for (ICustomDateView *v : _views)
        v->setTimeItem(_item);
}

// ---- TestHPage ----

Json ListItem::toJson() const
{
    return Json{{"lead", lead.toStdString()}, {"id", id}, {"tail", tail.toStdString()}, {"center", center.toStdString()}};
}

// Numbering starts at 1, so the row at index 0 has id 1 and the texts lead1, tail1 and center1. A
// count of 0 gives an empty list.
QList<ListItem> ListItem::sampleRows(int count)
{
    QList<ListItem> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i)
        rows << ListItem{QStringLiteral("lead%1").arg(i), i, QStringLiteral("tail%1").arg(i), QStringLiteral("center%1").arg(i)};
    return rows;
}

// The three middle columns take 1000 together and the last gets the rest of the screen width: 1920
// leaves it 920, while 1050 would leave 50 and is raised to 100.
QList<int> TestHPage::columnWidths(double screenWidth)
{
    // Below 1000 wide the last column keeps 100, and the part scrolls further instead.
    return {kLeadWidth, 300, 400, 300, std::max(100, int(screenWidth) - 1000)};
}

// One text for each entry of columnWidths(), in the same order. The fixed status text must stay at
// index 1, where the cell painter draws the bell.
QStringList TestHPage::rowTexts(const ListItem &item)
{
    return {item.lead, QStringLiteral("Active"), item.center, item.center, item.tail};
}

void TestHPage::later(std::function<void()> step)
{
    // A scheduler that has been set replaces the timer and gets the delay and the step, so it
    // decides when the step runs. The timer is bound to the page and is dropped with it; a
    // scheduler has no such tie.
    if (_scheduler) {
        _scheduler(kDoneAfterMs, std::move(step));
        return;
    }
    QTimer::singleShot(kDoneAfterMs, this, std::move(step));
}

TestHPage::TestHPage(const SendArguments &, std::optional<double> screenWidth, QWidget *parent)
    : BaseStateful(parent), _rows(ListItem::sampleRows()), _widths(columnWidths(playground::screenWidth(screenWidth)))
{
    QVBoxLayout *col = formColumn(this, QStringLiteral("TestHPage"), Qt::white);
    col->addWidget(playground::pageBar({.title = QStringLiteral("HH Page")}, this));
    auto *header = new FormTableHeader(_widths, this);
    _header = header;
    col->addWidget(header);

    ICommonRefresherArgs args;
    args.enablePullUp = true;
    args.headerStyle = RefreshHeaderStyle::waterDrop;
    args.itemExtent = kRowHeight;
    // Pulling only reports completion after the delay and leaves the rows as they are. The step
    // captures its own copy of _refresh and not the page.
    args.onRefresh = [this] { later([refresh = _refresh] { refresh->refreshCompleted(); }); };
    args.onLoading = [this] { later([refresh = _refresh] { refresh->loadComplete(); }); };
    args.itemBuilder = [this](QPainter &p, const QRect &rect, int index, const QStyleOptionViewItem &) {
        if (index < 0 || index >= _rows.size())
            return;
        p.fillRect(rect, Qt::white);
        // The table is created before the scroll bar, so a paint without the bar uses offset 0.
        // Rows read the bar's value directly at paint time, while the header has to be told.
        formPaintCells(p, rect, rowTexts(_rows[index]), _widths, _side ? _side->value() : 0, false);
    };
    _table = new ICommonRefresher(_refresh, true, int(_rows.size()), args, this);
    _table->setObjectName(QStringLiteral("testHTable"));
    col->addWidget(_table, 1);

    _side = new QScrollBar(Qt::Horizontal, this);
    _side->setObjectName(QStringLiteral("testHSideBar"));
    col->addWidget(_side);
    // The width of the scrolling part alone; the pinned lead column at index 0 is left out.
    int content = 0;
    for (int i = 1; i < _widths.size(); ++i)
        content += _widths[i];
    auto fitSide = [this, content] {
        const int visible = std::max(0, width() - kLeadWidth);
        // At the largest value the right edge of the last column meets the right edge of the page.
        // With a content of 1920 and 1500 visible the bar runs from 0 to 420; when everything
        // fits, the range is 0 to 0.
        _side->setRange(0, std::max(0, content - visible));
        _side->setPageStep(std::max(1, visible));
        _side->setSingleStep(40);
    };
    fitSide();
    connect(_side, &QScrollBar::valueChanged, this, [this, header](int v) {
        // Header and rows have to be repainted for the same value, or their columns drift apart.
        header->setOffset(v);
        if (QListView *list = _table->listView())
            list->viewport()->update();
    });
    // A sideways wheel (or Shift with the wheel) moves the scrolling part.
    if (QListView *list = _table->listView())
        list->viewport()->installEventFilter(this);
    // Stored last, so a resize during construction finds it empty and skips it; the bar has had
    // its first fit above.
    _fitSide = fitSide;
}

void TestHPage::resizeEvent(QResizeEvent *e)
{
    // The fit reads the new width(), so it has to be repeated at each resize; setRange also pulls
    // the bar's value back when the range shrinks.
    BaseStateful::resizeEvent(e);
    if (_fitSide)
        _fitSide();
}

bool TestHPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint d = wheel->angleDelta();
        // An upright wheel without Shift falls through to the list and scrolls the rows as usual.
        if (d.x() != 0 || (wheel->modifiers() & Qt::ShiftModifier)) {
            // A standard wheel notch is 120 and moves one single step of 40 pixels. A delta of
            // -240 gives -2 steps and raises the value by 80; setValue keeps it within the range
            // and triggers the repaint through valueChanged.
            const int steps = (d.x() != 0 ? d.x() : d.y()) / 120;
            _side->setValue(_side->value() - steps * _side->singleStep());
            // Consumes the event, so the list does not scroll up or down as well.
            return true;
        }
    }
    return BaseStateful::eventFilter(watched, event);
}
