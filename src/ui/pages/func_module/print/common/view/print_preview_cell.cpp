#include "ui/pages/func_module/print/common/view/print_preview_cell.h"

#include "common/style/i_colors.h"
#include "common/style/i_font_family.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"
#include "ui/component/i_widgets/i_widget_util.h"
#include "ui/component/text/shaped_texts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kCellGap = 8;

// A wrapped preview text breaks at its words and, where one word is wider than its share (a model
// number run together), anywhere inside it: the label's own wrap lets such a word run past the
// share's edge, where it is cut. The label keeps its text; it draws and measures that text with a
// line break put at each place the wrap chose, so text that wrapped at its words looks as before.
class PreviewWrapLabel : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int w) const override
    {
        if (!wordWrap() || w < 0)
            return QLabel::heightForWidth(w);
        const QMargins m = contentsMargins();
        const int inner = std::max(0, w - m.left() - m.right());
        return fontMetrics().boundingRect(QRect(0, 0, inner, 2000), textFlags(), wrapped(inner)).height() + m.top() + m.bottom();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (!wordWrap()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        const QRect r = contentsRect();
        style()->drawItemText(&painter, r, textFlags(), palette(), isEnabled(), wrapped(r.width()), foregroundRole());
    }

private:
    int textFlags() const
    {
        return int(alignment()) | Qt::TextWordWrap | Qt::TextExpandTabs |
            (text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    }
    // The text with a line separator at every line end of a wrap at words, or anywhere where no
    // word boundary fits.
    QString wrapped(int width) const
    {
        if (width == _wrapWidth && text() == _wrapSource && font() == _wrapFont)
            return _wrapped;
        QString t = text();
        t.replace(QLatin1Char('\n'), QChar::LineSeparator);
        QString out;
        for (const QString &line : ShapedTexts::brokenLines(font(), t, width)) {
            if (!out.isEmpty() && !out.endsWith(QChar::LineSeparator))
                out += QChar::LineSeparator;
            out += line;
        }
        _wrapWidth = width;
        _wrapSource = text();
        _wrapFont = font();
        _wrapped = out;
        return out;
    }

    mutable int _wrapWidth = -1;
    mutable QString _wrapSource;
    mutable QFont _wrapFont;
    mutable QString _wrapped;
};

// The strip's holder in the scrolling area: as high as the paper at the paper's own width. Its
// layout measures a narrower fixed paper at the whole area's width, where wrapped rows take fewer
// lines, and the area would then squeeze the rows.
class PreviewStripHolder : public QWidget {
public:
    using QWidget::QWidget;
    QWidget *paper = nullptr;

    int heightForWidth(int w) const override
    {
        if (!paper)
            return QWidget::heightForWidth(w);
        return paper->heightForWidth(std::min(w, paper->maximumWidth()));
    }
};

QLabel *previewLabel(const QString &text, IFontSize size, bool medium, Qt::Alignment align, QWidget *parent,
                     bool wrap = true)
{
    auto *l = new PreviewWrapLabel(text, parent);
    QFont f;
    f.setFamilies(IFontFamily::families(IFontFamily::presetFamily()));
    f.setPixelSize(fontSizeValue(size));
    f.setWeight(medium ? QFont::Medium : QFont::Normal);
    l->setFont(f);
    l->setAlignment(align | Qt::AlignTop);
    l->setWordWrap(wrap);
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, IColors::c_text_title());
    l->setPalette(pal);
    // Shares of the row decide the width, never the text's own length; a wrapped text's height
    // follows its lines at that width.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(wrap);
    l->setSizePolicy(policy);
    l->setMinimumWidth(0);
    return l;
}

Qt::Alignment previewHorizontal(Qt::Alignment a) { return a & Qt::AlignHorizontal_Mask ? a & Qt::AlignHorizontal_Mask : Qt::AlignLeft; }

} // namespace

PrintPreviewCell::PrintPreviewCell(const PreViewData &data, QWidget *parent) : QWidget(parent), _data(data)
{
    setObjectName(QStringLiteral("PrintPreviewCell"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 1, 0, 1);
    box->setSpacing(0);
    switch (_data.cellStyle) {
    case PrintCellStyle::singleRow:
        box->addWidget(previewLabel(_data.cellValue0, _data.cellFontSize, _data.cellBold,
                                    previewHorizontal(_data.cellAlignment), this));
        break;
    case PrintCellStyle::between: {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        row->addWidget(previewLabel(_data.cellValue0, _data.cellFontSize, _data.cellBold, Qt::AlignLeft, this), 1);
        row->addWidget(previewLabel(_data.cellValue1, _data.cellFontSize, _data.cellBold, Qt::AlignRight, this), 2);
        box->addLayout(row);
        box->addSpacing(2);
        break;
    }
    case PrintCellStyle::lineOrSpace: {
        QLabel *l = previewLabel(_data.cellValue0, _data.cellFontSize, false, Qt::AlignLeft, this, false);
        l->setFixedHeight(20);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        box->addWidget(l);
        break;
    }
    case PrintCellStyle::auto_: buildColumns(); break;
    case PrintCellStyle::sumAuto: buildTotals(); break;
    case PrintCellStyle::none: break;
    }
}

void PrintPreviewCell::buildColumns()
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    const QList<PreviewProductData> &cells = _data.previewProductData;
    const bool lastAmtWraps = !cells.isEmpty() && cells.last().type == QLatin1String("amt") && cells.last().rowValues.size() > 1;
    bool amountBelow = false;
    // A cell in the line, its share, and whether a gap follows it: every cell but the list's last
    // has one, so a price whose amount went below still ends a gap before the row's edge.
    struct Placed {
        QLabel *label;
        int flex;
        bool gapAfter;
    };
    QList<Placed> placed;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const PreviewProductData &cell = cells.at(i);
        int flex = 1;
        Qt::Alignment align = Qt::AlignRight;
        if (cell.type == QLatin1String("name") || cell.type == QLatin1String("color")) {
            align = Qt::AlignLeft;
        } else if (cell.type == QLatin1String("prc")) {
            if (cell.rowValues.size() > 1 || lastAmtWraps) {
                flex = 2;
                align = Qt::AlignLeft;
                amountBelow = true;
            }
        } else if (cell.type == QLatin1String("amt") && cell.rowValues.size() > 1) {
            amountBelow = true;
        }
        QLabel *label = previewLabel(cell.value, _data.cellFontSize, false, align, this);
        if (cell.type == QLatin1String("amt") && amountBelow) {
            _amountBelow = label;
            continue;
        }
        placed << Placed{label, flex, i + 1 < cells.size()};
    }
    for (const Placed &p : std::as_const(placed)) {
        row->addWidget(p.label, p.flex);
        if (p.gapAfter)
            row->addSpacing(kCellGap);
    }
    box->addLayout(row);
    if (_amountBelow) {
        _amountBelow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        _amountBelow->setWordWrap(false);
        _amountBelow->setFixedHeight(20);
        box->addWidget(_amountBelow);
    }
}

void PrintPreviewCell::buildTotals()
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    const bool clothing = UserStorage::isClothingShoes();
    const QString second = clothing ? _data.cellValue2 : _data.cellValue1;
    const QString third = clothing ? _data.cellValue4 : _data.cellValue3;
    const int secondFlex = clothing ? 2 : 1;
    row->addWidget(previewLabel(_data.cellValue0, _data.cellFontSize, false, Qt::AlignLeft, this), 1);
    row->addSpacing(kCellGap * secondFlex);
    row->addWidget(previewLabel(second, _data.cellFontSize, false, Qt::AlignRight, this), secondFlex);
    row->addSpacing(kCellGap * 2);
    row->addWidget(previewLabel(third, _data.cellFontSize, false, Qt::AlignRight, this), 2);
    box->addLayout(row);
}

SmallTicketPreviewView::SmallTicketPreviewView(std::optional<int> paperWidth, QWidget *parent)
    : QWidget(parent), _width(paperWidth)
{
    setObjectName(QStringLiteral("SmallTicketPreviewView"));
    if (!DI::isRegistered<SmallTicketSettingLogic>())
        DI::put<SmallTicketSettingLogic>();
    _logic = DI::find<SmallTicketSettingLogic>();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(true);
    // The panel behind shows round the paper: neither the viewport nor the holder fills. No sheet
    // for it: one puts the whole preview under the style-sheet style.
    _scroll->viewport()->setAutoFillBackground(false);
    auto *holder = new PreviewStripHolder;
    holder->setObjectName(QStringLiteral("ticketPreviewHolder"));
    auto *holderLay = new QHBoxLayout(holder);
    holderLay->setContentsMargins(0, 0, 0, 0);
    _paper = new QWidget(holder);
    holder->paper = _paper;
    _paper->setObjectName(QStringLiteral("ticketPaper"));
    IWidgetUtil::fillBackground(_paper, Qt::white);
    _rows = new QVBoxLayout(_paper);
    _rows->setContentsMargins(16, 16, 16, 16);
    _rows->setSpacing(0);
    holderLay->addWidget(_paper, 0, Qt::AlignTop | Qt::AlignHCenter);
    _scroll->setWidget(holder);
    holder->setAutoFillBackground(false); // set by setWidget
    outer->addWidget(_scroll);
    setPaperWidth(_width);

    connect(&_logic->previewRows, &RxBase::changed, this, &SmallTicketPreviewView::refresh);
    refresh();
}

void SmallTicketPreviewView::setPaperWidth(std::optional<int> width)
{
    _width = width;
    if (_width) {
        _paper->setFixedWidth(*_width);
        _paper->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    } else {
        _paper->setMinimumWidth(0);
        _paper->setMaximumWidth(QWIDGETSIZE_MAX);
        _paper->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        static_cast<QHBoxLayout *>(_paper->parentWidget()->layout())->setAlignment(_paper, Qt::AlignTop);
    }
    askStripHeight();
}

void SmallTicketPreviewView::refresh()
{
    for (PrintPreviewCell *cell : std::as_const(_cells)) {
        _rows->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    _cells.clear();
    for (const PreViewData &row : _logic->previewRows.value()) {
        auto *cell = new PrintPreviewCell(row, _paper);
        _rows->addWidget(cell);
        _cells << cell;
    }
    askStripHeight();
}

void SmallTicketPreviewView::askStripHeight()
{
    // The area sizes the strip by its height at its width (wrapped rows), but learns of new rows
    // only when told: a request laid out after the rows' own makes it ask the height again.
    QCoreApplication::postEvent(_scroll, new QEvent(QEvent::LayoutRequest));
}
