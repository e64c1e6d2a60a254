/*
 * Shows a fixed 150 by 150 picture above one centred grey text, both in a single column that the
 * view builds in its constructor.
 */
#include "ui/pages/basic_material/empty/hd_bill_empty_view.h"

#include "common/i18n/i18n_text.h"
#include "common/style/i_colors.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"

#include <QVBoxLayout>

// Without a text the translated default is shown; a given text is used as it stands, even an empty
// one.
HdBillEmptyView::HdBillEmptyView(std::optional<QString> text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HdBillEmptyView"));
    auto *col = new QVBoxLayout(this);
    // This stretch and the equal one after the text keep the pair vertically centred.
    col->addStretch();
    _picture = IImage::assetSvg(QStringLiteral("icon_empty_choose_product"), {.size = QSizeF(150, 150)}, this);
    _picture->setFixedSize(150, 150);
    col->addWidget(_picture, 0, Qt::AlignHCenter);
    col->addSpacing(56);
    // Grey, size 18, line height 1.8, centred.
    _text = new ICommonText(TextSet::normal(text.value_or(iTr(defaultText())),
                                            {.color = IColors::c_text_gray(), .fontSize = IFontSize::s18, .height = 1.8}),
                            {.textAlign = Qt::AlignHCenter}, this);
    col->addWidget(_text, 0, Qt::AlignHCenter);
    col->addStretch();
}

QString HdBillEmptyView::shownText() const
{
    // Line separators become plain newlines, so callers can compare the result with ordinary
    // strings.
    QString text = _text->plainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}
