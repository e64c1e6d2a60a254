/*
 * Builds the whole row once, in the constructor: title and optional description on the left, value
 * and arrow pushed to the right edge. The cell handles no mouse events itself; its parts are
 * children of one ICellBox, which is given the owner's callback. Texts and arrow let the mouse
 * through, so a tap on them lands on that box.
 */
#include "ui/component/cell/i_setting_arrow_cell.h"

#include "common/style/i_colors.h"
#include "common/style/i_size.h"
#include "ui/component/cell/i_cell_common.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ISettingArrowCell::ISettingArrowCell(ISettingArrowCellArgs a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ISettingArrowCell"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new ICellBox(IColors::c_white(), 0, this);
    // Without a callback the box gets an empty function, so its onTap always holds something
    // callable.
    box->onTap = a.onTap ? a.onTap : [] {};
    const int pad = int(ISize::padding_lr);
    const bool hasSub = !a.subtitle.isEmpty();
    // A row with a description gets 8 px less padding above and below than a plain one: a
    // padding_tb of 12 would give 8 against 16.
    const int vpad = int(ISize::padding_tb) + (hasSub ? -4 : 4);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(pad, vpad, pad, vpad);
    row->setSpacing(0);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    _title = new ICommonText(TextSet::normal(a.title), {}, box);
    _title->setAttribute(Qt::WA_TransparentForMouseEvents);
    left->addWidget(_title);
    // With an empty description _subtitle stays null, so callers of subtitleView() must check it.
    if (hasSub) {
        left->addSpacing(2);
        _subtitle = new ICommonText(TextSet::normal(a.subtitle, {.color = IColors::c_black(Opa::p40),
                                                                 .fontSize = IFontSize::mainSubSmall, .height = 1.5}),
                                    {}, box);
        _subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
        left->addWidget(_subtitle);
    }
    row->addLayout(left);
    row->addStretch(1);
    row->addSpacing(5);
    _value = new ICommonText(TextSet::enable(a.value, {.color = IColors::c_black(Opa::p80), .fontSize = IFontSize::mainSub}),
                             {.textAlign = Qt::AlignRight, .overflow = TextOverflow::ellipsis, .maxLines = 2}, box);
    _value->setObjectName(QStringLiteral("cellValue"));
    // The cap follows ISize::tabletSize(), not the row's own width: a width of 1000 allows 600.
    _value->setMaximumWidth(int(ISize::tabletSize().width() * 0.6));
    _value->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_value, 0, Qt::AlignVCenter);
    auto *arrow = IImage::assetSvg(QStringLiteral("icon_arrow_right"),
                                   {.color = IColors::c_black(Opa::p80), .size = QSizeF(18, 18)}, box);
    arrow->setFixedSize(18, 18);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    outer->addWidget(box);
}
