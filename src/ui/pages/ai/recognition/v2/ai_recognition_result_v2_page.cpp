/*
 * Shows a recognised bill as an editable table and hands the corrected rows on. The constructor
 * first gives the route's arguments to the dispatcher, then builds the widgets once from the
 * dispatcher's flags and rows, so the dispatcher has to be initialised before the table is built.
 * From then on edits run from a field's change callback into the dispatcher's editCell, addressed
 * by row index and column kind. The methods that return texts read the widgets, not the
 * dispatcher, so they report what is on screen. Leaving and going on both end in the dispatcher or
 * its ports.
 */
#include "ui/pages/ai/recognition/v2/ai_recognition_result_v2_page.h"

#include "common/style/i_colors.h"
#include "common/utils/i_keyboard.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/i_widgets/i_box_decoration.h"
#include "ui/component/textfield/i_normal_text_field.h"
#include "ui/component/textfield/i_number_text_field.h"
#include "ui/component/textfield/i_text_controller.h"
#include "ui/pages/ai/recognition/ai_bill_ports.h"
#include "ui/pages/ai/recognition/ai_result_v2_dispatcher.h"
#include "ui/pages/shared/ai_helper.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kResultV2Blue = QStringLiteral("#EFF9FE");
// Shared by the style sheet of the upper rows and the painted foot of the last one, so the line
// around the table runs on without a change of colour.
const QColor kResultV2LineColor(0xEE, 0xF2, 0xF6);
constexpr int kResultV2Line = 1;
// Matches the 8px written out in the style sheets of the title row and the card; change them
// together.
constexpr double kResultV2Radius = 8;

// The table's last row, drawn over its cells: the corners outside its rounded bottom in the
// table's white, then its line along the sides and the bottom (the cells' square fills would
// otherwise square the corners off).
class ResultV2RoundedFoot : public QWidget {
public:
    explicit ResultV2RoundedFoot(QWidget *row) : QWidget(row)
    {
        setObjectName(QStringLiteral("aiResultV2RoundedFoot"));
        // The overlay covers the whole last row, so without this it would take the clicks meant
        // for the fields beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#aiResultV2Row { background: white; }"));
        // The overlay is in no layout; watching the row is how it learns the row's size and its
        // new children.
        row->installEventFilter(this);
    }

protected:
    // Keeps the overlay as large as the row and on top of it. ChildAdded matters because the cells
    // are created after the overlay, and a later sibling stacks above an earlier one. Returning
    // false lets the row handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::ChildAdded)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape =
            IBoxDecoration::roundedPath(QRectF(rect()), CornerRadii{.bottomLeft = kResultV2Radius, .bottomRight = kResultV2Radius});
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        // Subtracting the rounded shape from the full rectangle leaves just the two bottom corner
        // pieces, so the white covers the cells' square corners and nothing else.
        p.fillPath(outside.subtracted(shape), Qt::white);
        // No line on top: the row above ends with its own.
        p.setClipRect(rect().adjusted(0, kResultV2Line, 0, 0));
        p.setPen(QPen(kResultV2LineColor, kResultV2Line));
        p.setBrush(Qt::NoBrush);
        // A 1 px pen is centred on its path, so the path is moved in by 0.5 to fill exactly the
        // outermost pixels. The radius shrinks by the same half, 8 to 7.5, to keep the curve
        // parallel to the corner cut above.
        p.drawPath(IBoxDecoration::roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                               CornerRadii{.bottomLeft = kResultV2Radius - 0.5, .bottomRight = kResultV2Radius - 0.5}));
    }
};

// Starts from the label's own font and palette and changes size, weight and text colour only, so
// the family and the remaining colours stay inherited.
QLabel *resultV2Label(const QString &text, int pixelSize, const QColor &color, bool medium, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    if (medium)
        f.setWeight(QFont::Medium);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    return l;
}

// The read-only cells: titles and the row number, centred on light blue.
QLabel *resultV2Fixed(const QString &text, QWidget *parent)
{
    QLabel *l = resultV2Label(text, 14, IColors::c_text_title(), true, parent);
    l->setAlignment(Qt::AlignCenter);
    // Every row carries such a label as its number, so this is also the least row height: 46, plus
    // 1 for the bottom line in the rows below the titles.
    l->setMinimumHeight(46);
    return l;
}

// Only a value that is absent gets the substitute; one that is present but empty is shown empty.
QString resultV2Shown(const std::optional<QString> &value, const QString &absent) { return value ? *value : absent; }

} // namespace

// The parameter is moved into _arguments here, so the body has to read _arguments and not the
// parameter.
AIRecognitionResultV2Page::AIRecognitionResultV2Page(const AIBillPorts &ports, SendArguments arguments, QWidget *parent)
    : BaseStateful(parent), _arguments(std::move(arguments)), _dispatcher(new AIResultV2Dispatcher(ports, this))
{
    setObjectName(QStringLiteral("AIRecognitionResultV2Page"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#AIRecognitionResultV2Page { background: white; }"));
    // Must come before _buildTable, which reads hasBody(), productCommon and rows a single time
    // and is not run again later.
    _dispatcher->_initConstant(_arguments);

    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    NavigationBarOptions nav;
    nav.backgroundColor = IColors::c_background();
    nav.titleText = QStringLiteral("图片识别结果");
    nav.transition = _arguments.transition;
    // The button callbacks hold this guarded pointer instead of the bare page, so a call that
    // comes after the page is gone does nothing.
    QPointer<AIRecognitionResultV2Page> self(this);
    nav.leadCallback = [self](const QString &) {
        if (self)
            self->leave();
    };
    col->addWidget(navigationBar(nav));

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("aiResultV2Card"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#aiResultV2Card { background: white; border-radius: 8px; }"));
    auto *cardCol = new QVBoxLayout(card);
    cardCol->setContentsMargins(24, 16, 24, 16);
    cardCol->setSpacing(12);
    // The layout is already installed on the card at this point; _buildTable takes the parent of
    // its widgets from it.
    _buildTable(cardCol);

    ICustomButtonArgs a;
    a.text = QStringLiteral("下一步");
    a.width = 180;
    a.height = 44;
    a.radius = 22;
    a.textStyleSet = TextSet::normal(QString(), {.color = Qt::white}); // white on the gradient
    a.backgroundColors = AIHelper::mainGradientColors();
    a.onTap = [self] {
        if (self)
            self->next();
    };
    _next = new ICustomButton(a, card);
    _next->setObjectName(QStringLiteral("aiResultV2Next"));
    cardCol->addWidget(_next, 0, Qt::AlignHCenter);

    auto *margin = new QVBoxLayout();
    margin->setContentsMargins(16, 0, 16, 16);
    margin->addWidget(card, 1);
    col->addLayout(margin, 1);
}

AIRecognitionResultV2Page::~AIRecognitionResultV2Page() = default;

// Lays out caption, customer line, titles and scrolling rows. hasBody() chooses between two
// tables: with it there are always six columns; without it there are two to four, depending on
// which data the recognition found.
void AIRecognitionResultV2Page::_buildTable(QVBoxLayout *into)
{
    QWidget *parent = into->parentWidget();
    const AIProductCommon &common = _dispatcher->productCommon;
    const bool header = _dispatcher->hasBody();
    _caption = resultV2Label(header ? QStringLiteral("点击对应的信息可修改") : QStringLiteral("以下为匹配内容："), 14,
                             IColors::c_text_gray(), false, parent);
    _caption->setObjectName(QStringLiteral("aiResultV2Caption"));
    into->addWidget(_caption);

    // Needs both conditions. Otherwise _customer and _customerName stay null, and customerText()
    // answers with an empty string.
    if (header && _dispatcher->keepRecognisedCompany) {
        _customer = new QWidget(parent);
        _customer->setObjectName(QStringLiteral("aiResultV2Customer"));
        _customer->setAttribute(Qt::WA_StyledBackground);
        _customer->setStyleSheet(QStringLiteral("#aiResultV2Customer { border: 1px solid #E5E5E5; border-radius: 6px; }"));
        auto *row = new QHBoxLayout(_customer);
        row->setContentsMargins(12, 8, 12, 8);
        _customerName = resultV2Label(QStringLiteral("客户: ") + common.company_name, 14, IColors::c_text_title(), false, _customer);
        row->addWidget(_customerName, 1);
        IImageArgs arrow;
        arrow.fileFormat = IFileFormat::svg;
        arrow.size = QSizeF(16, 16);
        IImageView *icon = IImage::assetSvg(QStringLiteral("icon_arrow_right"), arrow, _customer);
        icon->setFixedSize(16, 16);
        row->addWidget(icon);
        into->addWidget(_customer);
    }

    // titles and kinds grow in step and set the column order for the title row and all the rows.
    // The number column has a title but no kind, so titles is one longer: without a header and
    // with quantities but no units, there are three titles (序号, 商品, 数量) and two kinds (name, qty).
    QList<TouchRowWhere> kinds;
    QStringList titles{QStringLiteral("序号"), QStringLiteral("商品")};
    kinds << TouchRowWhere::name;
    if (header) {
        // These four columns appear whether or not the has_ flags are set; _row fills the gaps
        // where a value is absent.
        titles << QStringLiteral("数量") << QStringLiteral("单位") << QStringLiteral("单价") << QStringLiteral("金额");
        kinds << TouchRowWhere::qty << TouchRowWhere::unit << TouchRowWhere::pirce << TouchRowWhere::amount;
    } else {
        if (common.has_qty_data) {
            titles << QStringLiteral("数量");
            kinds << TouchRowWhere::qty;
        }
        if (common.has_unit_name_data) {
            titles << QStringLiteral("单位");
            kinds << TouchRowWhere::unit;
        }
    }
    // The title row heads the table: no gap between it and the first row.
    auto *table = new QVBoxLayout;
    table->setContentsMargins(0, 0, 0, 0);
    table->setSpacing(0);
    // Added outside the scroll area, so the titles stay in place while the rows scroll beneath
    // them.
    table->addWidget(_titleRow(titles, parent));

    _scroll = new QScrollArea(parent);
    _scroll->setObjectName(QStringLiteral("aiResultV2Table"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the viewport's width, which the stretching columns need, as there is no
    // horizontal bar to reach a wider one.
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(_scroll);
    body->setObjectName(QStringLiteral("aiResultV2Body"));
    body->setStyleSheet(QStringLiteral("#aiResultV2Body { background: white; }"));
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The row at n - 1 gets the rounded foot; a single row is first and last at once, and with n
    // at 0 no row is made.
    const int n = int(_dispatcher->rows.size());
    for (int i = 0; i < n; ++i)
        rows->addWidget(_row(i, kinds, i == n - 1, body));
    // Takes up the spare height, so a few rows stay together under the titles instead of spreading
    // out.
    rows->addStretch(1);
    _scroll->setWidget(body);
    table->addWidget(_scroll, 1);
    into->addLayout(table, 1);
}

// Uses the same side margins, number width and stretch factors as _row; the columns line up
// through these shared numbers alone, since titles and rows are separate layouts.
QWidget *AIRecognitionResultV2Page::_titleRow(const QStringList &titles, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("aiResultV2Titles"));
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(QStringLiteral("#aiResultV2Titles { background: %1; border-top-left-radius: 8px; border-top-right-radius: 8px; }")
                         .arg(kResultV2Blue));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(kResultV2Line, 0, kResultV2Line, 0); // the columns of the rows below
    row->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        QLabel *l = resultV2Fixed(titles.at(i), w);
        if (i == 0)
            l->setFixedWidth(kNumberColumnWidth);
        // Stretch 0 holds the number column at its fixed width; the others share the remaining
        // width with equal weight.
        row->addWidget(l, i == 0 ? 0 : 1);
        _titles << l;
    }
    return w;
}

// Builds one row and records its widgets in _rows. Rows have to be made in index order, because
// rowTexts and cellEditor find them by their position in that list.
QWidget *AIRecognitionResultV2Page::_row(int index, const QList<TouchRowWhere> &kinds, bool last, QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QStringLiteral("aiResultV2Row"));
    w->setAttribute(Qt::WA_StyledBackground);
    // The foot sets the row's style itself, without a border, and paints the line. The other rows
    // have a plain border with no top edge, as the row above already ends with a line.
    if (last)
        new ResultV2RoundedFoot(w);
    else
        w->setStyleSheet(QStringLiteral("#aiResultV2Row { background: white; border: 1px solid %1; border-top: none; }")
                             .arg(kResultV2LineColor.name()));
    auto *row = new QHBoxLayout(w);
    // The cells stand inside the row's line.
    row->setContentsMargins(kResultV2Line, 0, kResultV2Line, kResultV2Line);
    row->setSpacing(0);
    ResultV2Row r;
    // Shown from 1 while the index is from 0: index 0 reads "1".
    r.number = resultV2Fixed(QString::number(index + 1), w);
    r.number->setFixedWidth(kNumberColumnWidth);
    r.number->setAttribute(Qt::WA_StyledBackground);
    r.number->setStyleSheet(QStringLiteral("background: %1;").arg(kResultV2Blue));
    row->addWidget(r.number);
    const AIProductFormModel &m = _dispatcher->rows.at(index);
    const bool header = _dispatcher->hasBody();
    // Absent values: a quantity reads 1; in the header table the other cells hold one blank.
    const QString blank = header ? QStringLiteral(" ") : QString();
    // Traced for a row with nothing but the name "A": the header table's fields get "A", "1", " ",
    // " ", " ". Without a header but with quantity and unit columns they get "A", "1" and an empty
    // text. An absent name is left empty in both. The substitutes are not written back to the row
    // here.
    for (TouchRowWhere kind : kinds) {
        QString text;
        switch (kind) {
        case TouchRowWhere::name: text = m.product_name.value_or(QString()); break;
        case TouchRowWhere::qty: text = resultV2Shown(m.qty, QStringLiteral("1")); break;
        case TouchRowWhere::unit: text = resultV2Shown(m.unit_name, blank); break;
        case TouchRowWhere::pirce: text = resultV2Shown(m.price, blank); break;
        case TouchRowWhere::amount: text = resultV2Shown(m.amount, blank); break;
        }
        QWidget *cell = _cell(index, kind, text, w);
        row->addWidget(cell, 1);
        // Kept twice: the map answers which field holds a kind, but sorts by enum value, so the
        // list is needed for the order on screen.
        r.cells.insert(kind, cell);
        r.ordered << cell;
    }
    _rows << r;
    return w;
}

// Makes the field of one cell. Index and kind are captured by value and identify the cell for
// good, so the dispatcher's rows must keep their positions while this table is shown.
QWidget *AIRecognitionResultV2Page::_cell(int index, TouchRowWhere kind, const QString &text, QWidget *parent)
{
    QPointer<AIRecognitionResultV2Page> self(this);
    auto typed = [self, index, kind](const QString &t) {
        if (!self)
            return;
        // The edit runs inside setState, so the page's state handling sees the change to the
        // dispatcher's data.
        self->setState([&] { self->_dispatcher->editCell(index, kind, t); });
    };
    // The quantity alone gets the number field; unit, price and amount are edited as plain text,
    // like the name.
    if (kind == TouchRowWhere::qty) {
        INumberTextFieldArgs a;
        a.text = text;
        a.borderColor = QColor(Qt::transparent);
        a.textDidChange = typed;
        auto *f = new INumberTextField(a, parent);
        // The index in the name counts from 0, so the row shown as 3 has names starting with
        // "aiResultV2Cell_2_".
        f->setObjectName(QStringLiteral("aiResultV2Cell_%1_%2").arg(index).arg(enumName(kind)));
        return f;
    }
    INormalTextFieldArgs a;
    a.text = text;
    a.hintText = QString();
    a.keyboardType = Qt::ImhNone;
    a.textAlign = Qt::AlignLeft;
    a.borderColor = QColor(Qt::transparent);
    a.borderWidth = 0;
    a.fillColor = IColors::c_white();
    a.textDidChange = typed;
    auto *f = new INormalTextField(a, parent);
    f->setObjectName(QStringLiteral("aiResultV2Cell_%1_%2").arg(index).arg(enumName(kind)));
    return f;
}

void AIRecognitionResultV2Page::next()
{
    // Hidden before the dispatcher goes on, so the keyboard does not stay up over whatever opens
    // next.
    IKeyboard::hide();
    _dispatcher->next();
}

void AIRecognitionResultV2Page::leave()
{
    // A running poll goes on: the goods list still opens when its task ends.
    _dispatcher->ports().pop();
}

QString AIRecognitionResultV2Page::captionText() const { return _caption ? _caption->text() : QString(); }

QString AIRecognitionResultV2Page::customerText() const { return _customerName ? _customerName->text() : QString(); }

QStringList AIRecognitionResultV2Page::headerTexts() const
{
    QStringList out;
    for (QLabel *l : _titles)
        out << l->text();
    return out;
}

// Reads the fields as they are now, so typed corrections and the substitutes for absent values are
// included. A row outside the table gives an empty list.
QStringList AIRecognitionResultV2Page::rowTexts(int row) const
{
    QStringList out;
    if (row < 0 || row >= _rows.size())
        return out;
    const ResultV2Row &r = _rows.at(row);
    out << r.number->text();
    for (QWidget *cell : r.ordered) {
        // The two field classes expose their text differently, hence the cast to find out which
        // one the cell is.
        if (auto *n = qobject_cast<INumberTextField *>(cell))
            out << n->textController->text();
        else if (auto *t = qobject_cast<INormalTextField *>(cell))
            out << t->text();
    }
    return out;
}

QWidget *AIRecognitionResultV2Page::cellEditor(int row, TouchRowWhere kind) const
{
    if (row < 0 || row >= _rows.size())
        return nullptr;
    // A kind without a column gives null here; both casts pass null through, so the method ends in
    // nullptr.
    QWidget *cell = _rows.at(row).cells.value(kind, nullptr);
    if (auto *n = qobject_cast<INumberTextField *>(cell))
        return n->textController;
    if (auto *t = qobject_cast<INormalTextField *>(cell))
        return t->editor();
    return nullptr;
}
