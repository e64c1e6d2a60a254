/*
 * Builds the editing page for one marketing activity: a navigation bar, a scrolling form and a
 * bottom bar with cancel and save. The logic object owns the record; the form draws itself from
 * that record and hands user input back to the logic. When the record changes, the form compares a
 * text of its state with the one it last drew and, if they differ, builds all its sections anew on
 * a later turn. Typed text, the customer choice and the weekday bar go through quietly(), which
 * records the new state as already shown, so the field in use is not replaced. The goods table
 * works apart from this: it finds the logic through DI and refills its rows when the chooser
 * confirms products.
 */
#include "ui/pages/marketing/hd/hd_marketing_edit_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_date_time.h"
#include "common/utils/i_number.h"
#include "common/utils/mine_log_util.h"
#include "ui/base/di.h"
#include "ui/component/bar/i_multi_select_bar.h"
#include "ui/component/bar/model/filter_model.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/cell/hd_input_cells.h"
#include "ui/component/cell/i_check_cell.h"
#include "ui/component/cell/i_selective_cell.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_wrap_layout.h"
#include "ui/component/text/i_common_text.h"
#include "ui/component/text/text_set.h"
#include "ui/component/textfield/input_number_formatter.h"
#include "ui/pages/choose/product/common/choose_product_logic.h"
#include "ui/pages/marketing/common/marketing_edit_logic.h"
#include "ui/pages/marketing/common/marketing_texts.h"
#include "ui/pages/marketing/common/marketing_widgets.h"
#include "ui/pages/shared/marketing_edit_send.h"
#include "ui/pages/marketing/common/marketing_ports.h"
#include "ui/pages/marketing/common/marketing_page_steps.h"
#include "ui/pages/shared/func_setting_center.h"
#include "common/i18n/i18n_text.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/view/base/rebuild_later.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QWidget *hdMarketingEditDivider(QWidget *parent, int height)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(height);
    // A plain widget does not paint its palette's window colour unless it fills its own
    // background, so without this flag the divider would be invisible.
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, IColors::c_background());
    line->setPalette(lp);
    return line;
}

// Reads a formatted amount back into a number by dropping the grouping commas first, so "1,234.50"
// gives 1234.5. Text that is no number gives 0, just as empty text does, so callers cannot tell
// the two from a typed 0.
double hdMarketingEditNumber(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char(','));
    return t.trimmed().toDouble(); // an empty text reads as 0
}

// A transparent layer over a read-only field that takes its taps.
class HdMarketingTapLayer : public QWidget {
public:
    HdMarketingTapLayer(QWidget *over, std::function<void()> onTap) : QWidget(over), _onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        // The layer sits in no layout, so it watches its parent's resize events to keep covering
        // the whole field.
        over->installEventFilter(this);
        setGeometry(over->rect());
        raise();
    }

protected:
    // Follows the parent's size and stays on top of its other children. It returns false in every
    // case, so the field still handles its own events.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == parent() && e->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return false;
    }
    // A tap counts on release of the left button and only inside the layer, so pressing and then
    // dragging off the field cancels it.
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _onTap)
            _onTap();
    }

private:
    std::function<void()> _onTap;
};

// Makes a field that shows a value but is changed through a picker: the cell itself is disabled,
// and a tap layer over it runs onTap. The layer is named after the field with "Tap" added, for
// example marketingStartDateTap.
HDNormalInputCell *hdMarketingEditPickField(const QString &title, const QString &hint, const QString &text, const QString &name,
                                            QWidget *parent, std::function<void()> onTap)
{
    HDNormalInputCellArgs a;
    a.title = title;
    a.hintText = hint;
    a.text = text;
    a.cellStatus = CellStatus::disable;
    a.width = 220;
    auto *cell = new HDNormalInputCell(a, parent);
    cell->setObjectName(name);
    auto *layer = new HdMarketingTapLayer(cell, std::move(onTap));
    layer->setObjectName(name + QStringLiteral("Tap"));
    return cell;
}

// Expects text that is already translated and also uses it as the object name. Callers that need a
// name independent of the language set their own afterwards. With main the button is filled in the
// main colour, otherwise it is white with a border.
QWidget *hdMarketingEditButton(const QString &text, QWidget *parent, std::function<void()> onTap, bool main, int width = 100)
{
    ICustomButtonArgs a;
    a.text = text;
    a.backgroundColors = {main ? IColors::c_main_default() : IColors::c_white()};
    a.borderColor = main ? IColors::c_main_default() : IColors::c_border_color();
    a.textStyleSet = TextSet::normal(QString(), {.color = main ? IColors::c_text_white() : IColors::c_text_title()});
    a.width = width;
    a.height = 40;
    a.onTap = std::move(onTap);
    auto *b = new ICustomButton(a, parent);
    b->setObjectName(text);
    return b;
}

// The section's title row.
QWidget *hdMarketingEditSectionTitle(const QString &text, QWidget *parent)
{
    // The translation happens here, so callers pass the source text and not the result of iTr.
    QLabel *l = marketingLabel(iTr(text), 18, parent, IColors::c_text_title(), true);
    l->setContentsMargins(0, 12, 0, 4);
    return l;
}


// Writes the value in fixed notation with ten decimals before cutting it to the price digits. The
// default number format would turn 1234567.5 into 1.23457e+06, losing digits and adding an
// exponent.
QString hdMarketingEditPrice(double v)
{
    return INumber::formatStringNumber(QString::number(v, 'f', 10), FuncSettingCenter::priceDigit());
}

} // namespace

// ---- goods rows ----

QStringList HDMarketingEditProductCell::texts(const SaleItem &line)
{
    // A member price within 1e-7 of zero counts as not set and is shown as an empty cell instead
    // of 0.
    const QString member = std::abs(line.custom_prc2) <= 1e-7 ? QString() : hdMarketingEditPrice(line.custom_prc2);
    // The order matters to paintEvent: entries 0 and 1 share the first column, and entries 2 to 5
    // fill the next four.
    return {line.product_name, line.bar_code, line.unit_name, hdMarketingEditPrice(line.prc), member,
            MarketingTexts::plainNumber(line.cur_stock)};
}

QList<QRect> HDMarketingEditProductCell::columns(const QRect &row)
{
    // Shares 3, 1, 1, 1, 1, 1 with the row's padding.
    const QRect inner = row.adjusted(12, 0, -12, 0);
    // The shares add up to 8. A row 824 wide leaves 800 inside the padding, so the unit is 100 and
    // the columns are 300 and five times 100. The division rounds down, so up to 7 pixels stay
    // unused at the right end.
    const int unit = inner.width() / 8;
    QList<QRect> out;
    int x = inner.left();
    const int shares[] = {3, 1, 1, 1, 1, 1};
    for (int s : shares) {
        out << QRect(x, row.top(), unit * s, row.height());
        x += unit * s;
    }
    return out;
}

// A square of 24 pixels in the middle of the sixth column. Painting and hit testing both use it,
// so the icon and its tap area move together.
QRect HDMarketingEditProductCell::deleteRect(const QRect &row)
{
    const QRect cell = columns(row).value(5);
    return QRect(cell.center().x() - 12, cell.center().y() - 12, 24, 24);
}

// The index is the line's place in the list the table was filled from and is what deletion passes
// on. It holds only until that list changes, which is why the table makes new rows instead of
// keeping old ones.
HDMarketingEditProductCell::HDMarketingEditProductCell(int index, const SaleItem &line, QWidget *parent)
    : QWidget(parent), _index(index), _line(line)
{
    setObjectName(QStringLiteral("marketingGoodsRow%1").arg(index));
    setFixedHeight(kHeight);
    IImageArgs ia;
    ia.size = QSizeF(44, 44);
    ia.fit = BoxFit::cover;
    _picture = IImage::network(line.picture1, ia, this);
    _picture->setFixedSize(44, 44);
}

// The picture is a child widget outside any layout, so it is placed by hand at the left of the
// first column and centred in height.
void HDMarketingEditProductCell::resizeEvent(QResizeEvent *)
{
    const QRect first = columns(rect()).value(0);
    _picture->move(first.left(), (height() - 44) / 2);
}

void HDMarketingEditProductCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect row = rect();
    const QList<QRect> cols = columns(row);
    const QStringList t = texts(_line);
    // The name on at most two lines, cut with an ellipsis, the bar code on one line below it.
    const QRect names = cols[0].adjusted(52, 4, -8, -4);
    const TextBlock name = TextBlock::rowText(TextSet::normal(t[0], {.color = IColors::c_text_title(), .fontSize = IFontSize::s14}),
                                              QString(), 2);
    const TextBlock code = TextBlock::rowText(TextSet::disable(t[1], {.fontSize = IFontSize::s12}), QString(), 1);
    // The name may take one or two lines at the present width, so its real height is measured
    // before the block is placed.
    const int nameHeight = int(std::ceil(name.heightForWidth(names.width())));
    const int codeHeight = int(std::ceil(code.heightForWidth(names.width())));
    // Centres name, a gap of 2 and bar code as one block. With 64 pixels available, a name of 40
    // and a code of 17, the block starts (64 - 40 - 17 - 2) / 2 = 2 pixels down. The lower bound
    // of 0 keeps a block that is too tall from starting above the area.
    const int top = names.top() + std::max(0, (names.height() - nameHeight - codeHeight - 2) / 2);
    name.paint(p, QRectF(names.left(), top, names.width(), nameHeight));
    code.paint(p, QRectF(names.left(), top + nameHeight + 2, names.width(), codeHeight));
    p.setFont(marketingFont(14));
    p.setPen(IColors::c_text_title());
    // Name and bar code share column 0, so text i belongs in column i - 1: the unit, t[2], goes to
    // cols[1] and the stock, t[5], to cols[4]. The last column is left for the delete icon.
    for (int i = 2; i < 6; ++i)
        p.drawText(cols[i - 1], Qt::AlignCenter, t[i]);
    // Rendered at the first paint and then shared by every row, so a long list does not render the
    // icon once per line.
    static const QPixmap trash = IImage::renderedSvg(QStringLiteral("icon_delete"), QSize(20, 20));
    // Taking 2 pixels off each side of the 24 pixel square leaves 20 by 20, the size the icon was
    // rendered at, so it is not scaled.
    p.drawPixmap(deleteRect(row).adjusted(2, 2, -2, -2), trash);
    // bottom() is the last pixel row inside the rectangle, so the separator stays within the cell.
    p.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), IColors::c_line());
}

// The icon is painted, not a button, so the tap is matched by position. The area is widened by 6
// pixels on each side, from 24 to 36, to make it easier to hit.
void HDMarketingEditProductCell::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !deleteRect(rect()).adjusted(-6, -6, 6, 6).contains(e->position().toPoint()))
        return;
    // The logic is looked up at the moment of the tap; when none is registered the tap does
    // nothing.
    if (MarketingEditLogic *logic = DI::find<MarketingEditLogic>())
        logic->deleteProduct(_index);
}

HDMarketingEditProductView::HDMarketingEditProductView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HDMarketingEditProductView"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *head = new QWidget(this);
    head->setAutoFillBackground(true);
    QPalette hp = head->palette();
    hp.setColor(QPalette::Window, IColors::c_sub_background());
    head->setPalette(hp);
    head->setFixedHeight(40);
    // The heading uses the same side padding of 12 and the same shares as
    // HDMarketingEditProductCell::columns. Change them together, or the titles no longer stand
    // above their columns.
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    const char *titles[] = {"商品名称/条形码", "单位", "零售价", "会员价", "库存", ""};
    const int shares[] = {3, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        QLabel *l = marketingLabel(iTr(QString::fromUtf8(titles[i])), 14, head, IColors::c_text_read_only(), true);
        l->setAlignment((i == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        row->addWidget(l, shares[i]);
    }
    col->addWidget(head);
    _rows = new QWidget(this);
    _rows->setObjectName(QStringLiteral("marketingEditRows"));
    _rowsLayout = new QVBoxLayout(_rows);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(0);
    col->addWidget(_rows);
    // The signal below reports later confirmations only, so the lines already chosen have to be
    // filled in here.
    refreshRows();
    // The chooser is looked up once, here. A view made before the logic or its chooser exists
    // keeps the rows of its first fill until refreshRows is called again.
    if (MarketingEditLogic *logic = DI::find<MarketingEditLogic>(); logic && logic->chooser())
        connect(&logic->chooser()->confirmedProducts, &RxBase::changed, this, [this] { refreshRows(); });
}

int HDMarketingEditProductView::rowCount() const { return int(_cells.size()); }

void HDMarketingEditProductView::refreshRows()
{
    MarketingEditLogic *logic = DI::find<MarketingEditLogic>();
    if (logic)
        MineLogUtil::log(QStringLiteral("activity_products activity_products :") + QString::number(logic->marketing().activity_products.size()));
    // Later: the tap that deleted a line is still running in its cell.
    for (HDMarketingEditProductCell *cell : std::as_const(_cells)) {
        // Deletion waits for the event loop, so the old row is hidden and taken out of the layout
        // now; otherwise it would be seen beside the new rows until then.
        cell->hide();
        _rowsLayout->removeWidget(cell);
        cell->deleteLater();
    }
    _cells.clear();
    // Without a logic the table is simply left empty.
    const QList<SaleItem> lines = logic ? logic->chosenItems() : QList<SaleItem>();
    for (int i = 0; i < lines.size(); ++i) {
        auto *cell = new HDMarketingEditProductCell(i, lines[i], _rows);
        _rowsLayout->addWidget(cell);
        _cells << cell;
    }
}

// ---- form ----

HDMarketingView::HDMarketingView(MarketingEditLogic *logic, QWidget *parent) : QScrollArea(parent), _logic(logic)
{
    setObjectName(QStringLiteral("HDMarketingView"));
    // The comparison is made when the rebuild runs, not when it is asked for. A change that was
    // taken back meanwhile, or one that is already on screen, costs no rebuild and does not
    // disturb the fields.
    _rebuildLater = new RebuildLater(this, [this] {
        if (state() != _shownState)
            rebuild();
    });
    // Lets the content follow the viewport's width, which the wrapping basic fields need in order
    // to break into a second line.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    rebuild();
    // Changes signalled while _quiet is set come from the form's own fields or from its numbering
    // step and ask for no rebuild.
    connect(&_logic->marketing, &RxBase::changed, this, [this] {
        if (!_quiet)
            scheduleRebuild();
    });
}

// Runs a change that comes from one of the form's own widgets without rebuilding the form, so the
// focus, cursor and half-typed text survive.
void HDMarketingView::quietly(const std::function<void()> &change)
{
    // Only a form that shows the record takes the typed value as shown; a rebuild already asked for
    // (rule flags of a closing field) must still come.
    const bool inStep = !_rebuildLater->isPending() && state() == _shownState;
    _quiet = true;
    change();
    _quiet = false;
    // If the form was in step before, the record as changed is what the user now sees. If it was
    // not, the old text is kept, so the pending rebuild still finds a difference and runs.
    if (inStep)
        _shownState = state();
}

// Describes all that the form depends on as one text, so two states can be compared as strings:
// the record without its lines, the lines, the rule warnings and the operation.
QString HDMarketingView::state() const
{
    const Marketing &m = _logic->marketing();
    QString flags;
    // Each rule adds three digits, so a rule whose only warning is the full amount adds "100". A
    // warning that appears or goes away therefore counts as a change even when the amounts stay
    // the same.
    for (const ActivityFullDiscRules &r : m.activity_full_disc_rules)
        flags += QString::number(int(r.full_amt_warn)) + QString::number(int(r.reduce_amt_warn)) + QString::number(int(r.reduce_over_full_warn));
    // A keystroke copies the record but shares its lines: the text of a thousand lines is made
    // again only when they change, not twice per typed digit.
    if (_stateLinesText.isEmpty() || !_stateLines.isSharedWith(m.activity_products)) {
        Marketing lines;
        lines.activity_products = m.activity_products;
        // Keeping this copy is what makes the sharing test work: while it exists, a write to the
        // record's list detaches that list, and the next call sees that the two no longer share
        // their data.
        _stateLines = m.activity_products;
        _stateLinesText = QString::fromStdString(lines.toJson()["activity_products"].dump());
    }
    Marketing rest = m;
    // Clears only the local copy, so that the costly lines are not turned into text here a second
    // time; the record and the cached list keep theirs.
    rest.activity_products.clear();
    return QString::fromStdString(rest.toJson().dump()) + _stateLinesText + flags + QString::number(int(_logic->operation));
}

void HDMarketingView::scheduleRebuild()
{
    // Later, so a field's own callback never runs inside a deleted field.
    _rebuildLater->request();
}

bool HDMarketingView::isRebuildPending() const { return _rebuildLater->isPending(); }

// Gives a pair of null pointers for an index without a rule, which includes every index while a
// discount activity is shown. The cells belong to the present content and are gone after the next
// rebuild.
QPair<HDNumberInputCell *, HDNumberInputCell *> HDMarketingView::ruleCells(int i) const { return _rules.value(i); }

// Holds the texts of the full and the reduce amount's errors, in that order; both are empty when
// the rule has no warning or does not exist.
QPair<QString, QString> HDMarketingView::ruleErrors(int i) const { return _ruleErrors.value(i); }

// Searches the content now shown, so a pointer from here must not be kept across a rebuild.
QWidget *HDMarketingView::findNamed(const QString &name) const { return widget() ? widget()->findChild<QWidget *>(name) : nullptr; }

// Builds the whole form from the record and swaps it in. This deletes the old fields at once, so a
// field's callback must go through scheduleRebuild() instead of calling this directly.
void HDMarketingView::rebuild()
{
    ++_rebuilds;
    // Laying out the rules numbers them; the form shows what it numbered.
    _quiet = true;
    _logic->numberRules();
    _quiet = false;
    // Taken after the numbering; taken before it, the form's own numbering would look like a
    // change still to be drawn.
    _shownState = state();
    // These point into the content about to be deleted. The discount field and the weekday bar are
    // made only for some activities, so they must be null when the new form has none.
    _rules.clear();
    _ruleErrors.clear();
    _disc = nullptr;
    _week = nullptr;
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("marketingEditContent"));
    IWidgetUtil::fillBackground(content, Qt::white);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(24, 8, 24, 24);
    col->setSpacing(10);
    col->addWidget(_basic(content));
    col->addWidget(hdMarketingEditDivider(content, 8));
    col->addWidget(_time(content));
    col->addWidget(hdMarketingEditDivider(content, 8));
    col->addWidget(_content(content));
    col->addWidget(hdMarketingEditDivider(content, 8));
    col->addWidget(_goodsSection(content));
    col->addStretch();
    // Read before setWidget, which deletes the old content and puts the scroll bars back to 0.
    const int scroll = verticalScrollBar() ? verticalScrollBar()->value() : 0;
    setWidget(content);
    // The new content has no final height until it is laid out, and a scroll bar cuts a value to
    // its range. Restoring the position one event loop turn later keeps the user where they were.
    QTimer::singleShot(0, this, [this, scroll] { verticalScrollBar()->setValue(scroll); });
}

QWidget *HDMarketingView::_basic(QWidget *parent)
{
    const ActivityBase b = _logic->marketing().activity_base;
    auto *box = new QWidget(parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->addWidget(hdMarketingEditSectionTitle(QStringLiteral("基本信息"), box));
    // The two fields side by side, the second under the first when the form is too narrow.
    auto *fields = new QWidget(box);
    fields->setObjectName(QStringLiteral("marketingBasicFields"));
    auto *row = new IWrapLayout(fields, 24, 12);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<HDMarketingView> self(this);
    HDNormalInputCellArgs na;
    na.title = iTr(QStringLiteral("活动名称"));
    na.showRedStar = true;
    na.text = b.name;
    na.maxLength = 50;
    na.width = 360;
    // The record takes each keystroke quietly; a rebuild here would replace the field while the
    // user types in it.
    na.textDidChange = [self](const QString &t) {
        if (self)
            self->quietly([self, t] { self->_logic->toChangeName(t); });
    };
    _name = new HDNormalInputCell(na, fields);
    _name->setObjectName(QStringLiteral("marketingName"));
    row->addWidget(_name);
    ISelectiveCellArgs sa;
    sa.title = iTr(QStringLiteral("适用顾客"));
    sa.showRedStar = true;
    FilterChecker all, members;
    all.text = iTr(QStringLiteral("全部顾客"));
    all.id = 1;
    all.tag = QStringLiteral("1");
    members.text = iTr(QStringLiteral("店铺会员"));
    members.id = 2;
    members.tag = QStringLiteral("2");
    sa.checkers = {all, members};
    sa.width = 240;
    // The cell reports a list, but one scope is stored, so the first entry counts and an empty
    // choice leaves the record as it is.
    sa.onTapSelect = [self](const QList<FilterChecker> &chosen) {
        if (self && !chosen.isEmpty())
            self->quietly([self, id = chosen.first().id] { self->_logic->toChangeCustomerScope(id); });
    };
    // Only type 2 preselects the members; any other stored value, such as that of a new record,
    // shows all customers.
    auto *scope = new ISelectiveCell({b.customer_scope_type == 2 ? members : all}, sa, fields);
    scope->setObjectName(QStringLiteral("marketingScope"));
    row->addWidget(scope);
    col->addWidget(fields);
    return box;
}

QWidget *HDMarketingView::_time(QWidget *parent)
{
    const ActivityBase b = _logic->marketing().activity_base;
    // With this operation the section shows the dates only; the repeat choice and the time range
    // are left out.
    const bool onlyEdit = _logic->operation == Operation::onlyEditNoSave;
    auto *box = new QWidget(parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(hdMarketingEditSectionTitle(QStringLiteral("活动时间"), box));
    // The pickers answer later, when the logic may be gone, so the callbacks hold a guarded
    // pointer and test it again on the answer. They do not use quietly(), because the read-only
    // fields show a picked value only after a rebuild.
    QPointer<MarketingEditLogic> lp(_logic);
    auto pickDates = [lp] {
        if (!lp)
            return;
        // Read at the tap, so the picker opens with the present dates and not those from when the
        // form was built.
        const ActivityBase now = lp->marketing().activity_base;
        const QDate today = IDateTime::currentDateTime().date();
        const QDate start = QDate::fromString(now.start_date, QStringLiteral("yyyy-MM-dd"));
        // An activity that has already begun may keep its start date. If today is the 10th, a
        // start on the 1st allows days from the 1st on, while a start on the 20th or an empty one
        // allows days from today on.
        const QDate minDate = start.isValid() && start <= today ? start : today;
        if (lp->ports().pickRange)
            lp->ports().pickRange(now.start_date, now.end_date, false, minDate, [lp](const QString &s, const QString &e) {
                // The picker answers start first, but the logic takes the end first; the swap is
                // needed and the compiler would not notice it missing, as both are strings.
                if (lp)
                    lp->toChooseDate(e, s);
            });
    };
    auto *dates = new QHBoxLayout();
    dates->setSpacing(8);
    dates->addWidget(hdMarketingEditPickField(iTr(QStringLiteral("日期")), iTr(QStringLiteral("开始日期")), b.start_date,
                                              QStringLiteral("marketingStartDate"), box, pickDates));
    dates->addWidget(marketingLabel(iTr(QStringLiteral("至")), 14, box), 0, Qt::AlignBottom);
    dates->addWidget(hdMarketingEditPickField(QStringLiteral(" "), iTr(QStringLiteral("结束日期")), b.end_date,
                                              QStringLiteral("marketingEndDate"), box, pickDates));
    dates->addStretch();
    col->addLayout(dates);
    if (!onlyEdit) {
        auto *repeat = new QHBoxLayout();
        repeat->setSpacing(16);
        const struct {
            const char *title;
            int type;
            const char *name;
        } kinds[] = {{"每天重复", 1, "marketingEveryDay"}, {"每周几重复", 2, "marketingWeekly"}};
        for (const auto &k : kinds) {
            ICheckCellArgs ca;
            ca.title = iTr(QString::fromUtf8(k.title));
            ca.selected = b.repeat_type == k.type;
            ca.iconStyle = CheckIconStyle::circle;
            // Copied out because the callback outlives the loop variable.
            const int type = k.type;
            // The new check state is ignored: a tap always picks this type, so the two cells
            // behave like radio buttons and tapping the chosen one does not clear it.
            ca.onTap = [lp, type](bool) {
                if (lp)
                    lp->toChangeRepeatType(type);
            };
            auto *cell = new ICheckCell(ca, box);
            cell->setObjectName(QString::fromUtf8(k.name));
            repeat->addWidget(cell);
        }
        // The weekday bar belongs to the weekly repeat only. Choosing the type goes through a
        // normal rebuild, which is what makes the bar appear or vanish.
        if (b.repeat_type == 2) {
            IMultiSelectBarArgs wa;
            const QList<int> days = _logic->getWeekDays();
            for (int i = 0; i < 7; ++i)
                wa.factors << MultiSelectFactor{_logic->weekNames.value(i), QString::number(i + 1), QString()};
            // Days are stored as 1 to 7 and names are indexed from 0, so day 3 takes weekNames
            // entry 2 with the id "3". Numbers outside 1 to 7 are skipped.
            for (int d : days)
                if (d >= 1 && d <= 7)
                    wa.selectedFactors << MultiSelectFactor{_logic->weekNames.value(d - 1), QString::number(d), QString()};
            QPointer<HDMarketingView> self(this);
            // The joined text of the bar is passed on as it comes, and quietly, since the bar
            // already shows the new choice.
            wa.onChanged = [self](const QString &joined, const QList<MultiSelectFactor> &) {
                if (self)
                    self->quietly([self, joined] { self->_logic->toChangeWeekDays(joined); });
            };
            _week = new IMultiSelectBar(wa, box);
            _week->setObjectName(QStringLiteral("marketingWeekDays"));
            repeat->addWidget(_week, 1);
        } else {
            repeat->addStretch();
        }
        col->addLayout(repeat);
        // Works like the date picker, but with the time flag set and no earliest day. Here too the
        // logic takes the end before the start.
        auto pickTimes = [lp] {
            if (!lp)
                return;
            const ActivityBase now = lp->marketing().activity_base;
            if (lp->ports().pickRange)
                lp->ports().pickRange(now.start_time, now.end_time, true, QDate(), [lp](const QString &s, const QString &e) {
                    if (lp)
                        lp->toChooseTime(e, s);
                });
        };
        auto *times = new QHBoxLayout();
        times->setSpacing(8);
        times->addWidget(hdMarketingEditPickField(iTr(QStringLiteral("时间段")), iTr(QStringLiteral("开始时间")), b.start_time,
                                                  QStringLiteral("marketingStartTime"), box, pickTimes));
        times->addWidget(marketingLabel(iTr(QStringLiteral("至")), 14, box), 0, Qt::AlignBottom);
        times->addWidget(hdMarketingEditPickField(QStringLiteral(" "), iTr(QStringLiteral("结束时间")), b.end_time,
                                                  QStringLiteral("marketingEndTime"), box, pickTimes));
        times->addStretch();
        col->addLayout(times);
    }
    return box;
}

QWidget *HDMarketingView::_content(QWidget *parent)
{
    const Marketing m = _logic->marketing();
    const bool onlyEdit = _logic->operation == Operation::onlyEditNoSave;
    auto *box = new QWidget(parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(hdMarketingEditSectionTitle(QStringLiteral("活动内容"), box));
    QPointer<HDMarketingView> self(this);
    // Type 1 is a plain discount and ends here with its single field; every other type gets the
    // list of amount rules below.
    if (m.activity_base.type == 1) {
        HDNumberInputCellArgs da;
        da.title = iTr(QStringLiteral("折扣"));
        da.showRedStar = true;
        // A discount that is not set gives an empty field, so it does not look like a discount of
        // 0.
        da.text = m.activity_base.disc ? MarketingTexts::plainNumber(*m.activity_base.disc) : QString();
        da.textAlign = Qt::AlignHCenter;
        da.suffix = marketingLabel(QStringLiteral("%"), 14, nullptr);
        da.inputFormatter = std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2, .maxValue = 99.99});
        da.width = 240;
        // Clearing the field passes 0 to the logic, while the quiet change leaves the field itself
        // empty instead of writing a 0 into it.
        _disc = new HDNumberInputCell(QMargins(), QMargins(), [self](const QString &t) {
            if (self)
                self->quietly([self, t] { self->_logic->toChangeDisc(hdMarketingEditNumber(t)); });
        }, da, box);
        _disc->setObjectName(QStringLiteral("marketingDisc"));
        col->addWidget(_disc, 0, Qt::AlignLeft);
        return box;
    }
    QPointer<MarketingEditLogic> lp(_logic);
    // One formatter is shared by both amount fields of all rules, so they keep the same limits of
    // two decimals and 999999999999.99.
    const auto amountFormatter =
        std::make_shared<InputNumberFormatter>(InputNumberFormatterArgs{.decimalLimit = 2, .integerLimit = 14, .maxValue = 999999999999.99});
    for (int i = 0; i < m.activity_full_disc_rules.size(); ++i) {
        const ActivityFullDiscRules r = m.activity_full_disc_rules[i];
        auto *ruleBox = new QWidget(box);
        ruleBox->setObjectName(QStringLiteral("marketingRule%1").arg(i));
        ruleBox->setAttribute(Qt::WA_StyledBackground);
        // The style names this one box by its object name, so the background and rounding do not
        // spread to the fields inside it.
        ruleBox->setStyleSheet(QStringLiteral("#marketingRule%1 { background: #EFF9FE; border-radius: 6px; }").arg(i));
        auto *rcol = new QVBoxLayout(ruleBox);
        rcol->setContentsMargins(12, 8, 12, 8);
        auto *rrow = new QHBoxLayout();
        rrow->setSpacing(10);
        // Makes either amount field of the current rule. The helper borrows the loop's variables
        // and is used only within this pass; the callbacks it hands out copy the index and the
        // kind, as they run long after.
        auto amount = [&](double value, bool full) {
            HDNumberInputCellArgs aa;
            aa.text = INumber::formatStringNumber(QString::number(value, 'f', 2), 2);
            aa.prefix = marketingLabel(QStringLiteral("¥"), 14, nullptr);
            aa.inputFormatter = amountFormatter;
            aa.width = 200;
            // The rules are checked when the input closes, not per keystroke, so a half-typed
            // amount raises no error. This call is not quiet, so changed warnings can bring the
            // rebuild that shows them.
            aa.keyboardHideCallback = [lp] {
                if (lp)
                    lp->validateRule();
            };
            const int index = i;
            auto *cell = new HDNumberInputCell(QMargins(), QMargins(), [self, index, full](const QString &t) {
                if (!self)
                    return;
                const double v = hdMarketingEditNumber(t);
                // Exactly one of the two amounts is given: typing 100 into the full field of rule
                // 0 calls toChangeRule(0, 100, nullopt), and typing 20 into the reduce field calls
                // toChangeRule(0, nullopt, 20).
                self->quietly([self, index, full, v] {
                    self->_logic->toChangeRule(index, full ? std::optional<double>(v) : std::nullopt,
                                               full ? std::nullopt : std::optional<double>(v));
                });
            }, aa, ruleBox);
            cell->setObjectName(full ? QStringLiteral("marketingFull%1").arg(i) : QStringLiteral("marketingReduce%1").arg(i));
            return cell;
        };
        rrow->addWidget(marketingLabel(iTr(QStringLiteral("消费满")), 14, ruleBox));
        HDNumberInputCell *full = amount(r.full_amt, true);
        rrow->addWidget(full);
        rrow->addWidget(marketingLabel(iTr(QStringLiteral("减")), 14, ruleBox));
        HDNumberInputCell *reduce = amount(r.reduce_amt, false);
        rrow->addWidget(reduce);
        // The first rule gets no delete button, so the form cannot be used to remove the last
        // remaining rule.
        if (i > 0) {
            ICustomButtonArgs del;
            del.icon = IImage::assetSvg(QStringLiteral("icon_delete"), {.iconSize = QSizeF(20, 20)});
            del.backgroundColors = {Qt::transparent};
            del.borderColor = QColor(Qt::transparent);
            del.width = 32;
            del.height = 32;
            const int index = i;
            // The index fits the rules as drawn. Removal is not quiet, so the change brings a
            // rebuild that gives the remaining buttons their new indexes.
            del.onTap = [lp, index] {
                if (lp)
                    lp->removeRule(index);
            };
            auto *delButton = new ICustomButton(del, ruleBox);
            delButton->setObjectName(QStringLiteral("marketingRuleDelete%1").arg(i));
            rrow->addWidget(delButton);
        }
        rrow->addStretch();
        rcol->addLayout(rrow);
        // Filled in step with _ruleErrors, one entry per rule in the order of the record, so the
        // same index reads both.
        _rules << qMakePair(full, reduce);
        QString fullError, reduceError;
        if (r.full_amt_warn)
            fullError = iTr(QStringLiteral("需大于上个规则的金额"));
        // There is room for one message under the reduce amount. When both warnings are set, the
        // one about exceeding the full amount wins.
        if (r.reduce_over_full_warn)
            reduceError = iTr(QStringLiteral("优惠金额不可大于达成金额"));
        else if (r.reduce_amt_warn)
            reduceError = iTr(QStringLiteral("需大于上个规则的金额"));
        _ruleErrors << qMakePair(fullError, reduceError);
        // Both labels are added even if one is empty; the empty one holds its half of the row, so
        // the reduce message stays on the right.
        if (r.full_amt_warn || r.reduce_amt_warn || r.reduce_over_full_warn) {
            auto *errors = new QHBoxLayout();
            QLabel *a = marketingLabel(fullError, 14, ruleBox, IColors::c_text_red());
            QLabel *b = marketingLabel(reduceError, 14, ruleBox, IColors::c_text_red());
            errors->addWidget(a, 1);
            errors->addWidget(b, 1);
            rcol->addLayout(errors);
        }
        col->addWidget(ruleBox);
    }
    if (!onlyEdit) {
        QWidget *add = hdMarketingEditButton(iTr(QStringLiteral("添加规则")), box, [lp] {
            if (lp)
                lp->addRule();
        }, false, 120);
        add->setObjectName(QStringLiteral("marketingAddRule"));
        col->addWidget(add, 0, Qt::AlignLeft);
    }
    return box;
}

QWidget *HDMarketingView::_goodsSection(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(hdMarketingEditSectionTitle(QStringLiteral("活动商品"), box));
    QPointer<MarketingEditLogic> lp(_logic);
    // Opening the chooser changes nothing here by itself; the table refills when the chooser's
    // confirmed products change.
    QWidget *choose = hdMarketingEditButton(iTr(QStringLiteral("选择商品")), box, [lp] {
        if (lp)
            lp->toChooseProduct();
    }, true, 120);
    choose->setObjectName(QStringLiteral("marketingChooseGoods"));
    col->addWidget(choose, 0, Qt::AlignLeft);
    // A new table is made with every rebuild and fills itself at once. It finds the logic through
    // DI and is not given _logic, so the registered instance has to be the one this form edits.
    _goods = new HDMarketingEditProductView(box);
    col->addWidget(_goods);
    return box;
}

// ---- page ----

HDMarketingEditPage::HDMarketingEditPage(MarketingEditLogic *logic, const SendArguments &arguments, QWidget *parent)
    : BaseStateful(parent)
{
    QVBoxLayout *col = nullptr;
    NavigationBarOptions nav;
    // Returns the logic the page works with and also fills the column layout, the title label and
    // the navigation options, so nothing below may run before it.
    _logic = marketingEditPageStart(logic, this, QStringLiteral("HDMarketingEditPage"), QStringLiteral("white"), arguments, col, _title, nav);
    col->addWidget(navigationBar(nav));
    _form = new HDMarketingView(_logic, this);
    col->addWidget(_form, 1);
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("marketingEditBottom"));
    bottom->setAttribute(Qt::WA_StyledBackground);
    bottom->setStyleSheet(QStringLiteral("#marketingEditBottom { background: white; border-top: 1px solid #F1F5F9; }"));
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    row->addStretch();
    // Leaves with an empty result. The port is copied into the button and called without a test,
    // so it has to be set when the page is made.
    _cancel = hdMarketingEditButton(iTr(QStringLiteral("取消")), bottom, [pop = _logic->ports().pop] { pop(std::nullopt); }, false);
    row->addWidget(_cancel);
    QPointer<MarketingEditLogic> lp(_logic);
    _save = hdMarketingEditButton(iTr(QStringLiteral("保存")), bottom, [lp] {
        if (!lp)
            return;
        // The count goes into the log only; an empty selection does not stop the save here, and
        // any checks are left to toSave().
        const int count = lp->chooser() ? int(lp->chooser()->selectedProducts().size()) : 0;
        MineLogUtil::log(QStringLiteral("length length length") + QString::number(count));
        lp->toSave();
    }, true);
    row->addWidget(_save);
    col->addWidget(bottom);
    // Connected apart from the form, so the title follows quiet changes as well.
    connect(&_logic->marketing, &RxBase::changed, this, [this] { _title->setText(marketingEditTitle(_logic)); });
}

QString HDMarketingEditPage::titleText() const { return _title->text(); }

MarketingEditLogic *HDMarketingEditPage::logic() const { return _logic; }
