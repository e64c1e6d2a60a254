#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"

#include <QLabel>
#include <QVBoxLayout>

HdBillEmptyView::HdBillEmptyView(std::optional<QString> text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HdBillEmptyView"));
    auto *col = new QVBoxLayout(this);
    col->addStretch();
    _picture = IImage::assetSvg(QStringLiteral("icon_empty_choose_product"), {.size = QSizeF(150, 150)}, this);
    _picture->setFixedSize(150, 150);
    col->addWidget(_picture, 0, Qt::AlignHCenter);
    col->addSpacing(56);
    _text = new QLabel(text.value_or(iTr(defaultText())), this);
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    _text->setTextFormat(Qt::PlainText);
    _text->setStyleSheet(QStringLiteral("color: %1; font-size: 18px;").arg(IColors::c_text_gray().name()));
    // Line height 1.8 of the font size.
    QFont f = _text->font();
    f.setPixelSize(18);
    _text->setFont(f);
    _text->setContentsMargins(0, 0, 0, 0);
    col->addWidget(_text, 0, Qt::AlignHCenter);
    col->addStretch();
}

QString HdBillEmptyView::shownText() const { return _text->text(); }
