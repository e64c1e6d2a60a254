#include "ui/pages/func_module/print/common/view/print_preview_cell.h"

#include "common/style/i_colors.h"
#include "common/style/i_font_family.h"
#include "storage/user_storage.h"
#include "ui/base/di.h"
#include "ui/pages/func_module/print/setting/small_ticket_setting_logic.h"
#include "ui/component/i_widgets/i_widget_util.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kCellGap = 8;

QLabel *previewLabel(const QString &text, IFontSize size, bool medium, Qt::Alignment align, QWidget *parent,
                     bool wrap = true)
{
    auto *l = new QLabel(text, parent);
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
    // Shares of the row decide the width, never the text's own length.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("ticketPreviewHolder"));
    auto *holderLay = new QHBoxLayout(holder);
    holderLay->setContentsMargins(0, 0, 0, 0);
    _paper = new QWidget(holder);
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
}
