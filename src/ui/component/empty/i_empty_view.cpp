/*
 * Builds two full-area views that stand in for content: one for an empty list, one for a failed
 * network. Both put their parts into a column with a stretch above and below, which keeps the
 * group in the vertical middle. The network view adds a retry button only when it is given a
 * callback, and takes the taps itself through an event filter on that button.
 */
#include "ui/component/empty/i_empty_view.h"

#include "common/style/i_colors.h"
#include "ui/component/button/i_custom_button.h"
#include "ui/component/file_image/i_image.h"
#include "ui/component/text/i_common_text_view.h"
#include "common/i18n/i18n_text.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace {
// Starts the column with its upper stretch; the caller has to end it with another or the content
// sinks to the bottom. The 16 at each side come on top of the padding: left 4 becomes 20.
QVBoxLayout *centredColumn(QWidget *self, const QMargins &padding)
{
    auto *box = new QVBoxLayout(self);
    box->setContentsMargins(padding + QMargins(16, 0, 16, 0));
    box->setSpacing(0);
    box->addStretch(1);
    return box;
}
} // namespace

IEmptyView::IEmptyView(const IEmptyViewArgs &args, QWidget *parent) : QWidget(parent)
{
    auto *box = centredColumn(this, args.padding);
    const IImageArgs pic{.iconSize = args.iconSize, .project2ndFolder = IProject2ndFolder::none};
    // The png wins when both names are given. With neither, _picture stays nullptr and the gap is
    // left out as well.
    if (!args.icon.isEmpty())
        _picture = IImage::asset(args.icon, pic, this);
    else if (!args.svg.isEmpty())
        _picture = IImage::loadSvg(args.svg, pic, this);
    if (_picture) {
        box->addWidget(_picture, 0, Qt::AlignHCenter);
        box->addSpacing(int(args.gap));
    }
    _text = new ICommonText(TextSet::normalSecondary(args.text ? *args.text : iTr(QStringLiteral("暂无数据"))),
                            {.textAlign = Qt::AlignHCenter}, this);
    box->addWidget(_text, 0, Qt::AlignHCenter);
    // Adding the child to the layout makes this view its parent, so the view deletes it from then
    // on.
    if (args.child)
        box->addWidget(args.child, 0, Qt::AlignHCenter);
    box->addStretch(1);
}

IBadNetworkView::IBadNetworkView(const IBadNetworkViewArgs &args, QWidget *parent) : QWidget(parent)
{
    auto *box = centredColumn(this, args.padding);
    box->addWidget(IImage::asset(QStringLiteral("icon_none_network"),
                                 {.iconSize = QSizeF(160, 120), .project2ndFolder = IProject2ndFolder::none}, this),
                   0, Qt::AlignHCenter);
    box->addSpacing(12);
    box->addWidget(new ICommonText(TextSet::medium(iTr(QStringLiteral("网络异常")), {.fontSize = IFontSize::s20}),
                                   {.textAlign = Qt::AlignHCenter}, this),
                   0, Qt::AlignHCenter);
    box->addWidget(new ICommonText(TextSet::normalSecondary(iTr(QStringLiteral("请检查网络连接后重试"))),
                                   {.textAlign = Qt::AlignHCenter}, this),
                   0, Qt::AlignHCenter);
    if (args.onRetry) {
        box->addSpacing(24);
        TextStyleSet label;
        label.fontSize = IFontSize::main;
        label.color = IColors::c_text_black(Opa::p80);
        // The address of this view in the mark keeps two views shown together from sharing one
        // mark.
        _retry = new ICustomButton({.text = iTr(QStringLiteral("重试")),
                                    .textStyleSet = label,
                                    .backgroundColors = {Qt::transparent},
                                    .borderColor = IColors::c_black(Opa::p20),
                                    .radius = 30,
                                    .width = 100,
                                    .height = 40,
                                    .debounceMark = QStringLiteral("badNetworkRetry@") + QString::number(quintptr(this))},
                                   this);
        // Every tap retries: the button only draws, its own debounce does not hold a retry back.
        _onRetry = args.onRetry;
        _retry->installEventFilter(this);
        box->addWidget(_retry, 0, Qt::AlignHCenter);
    }
    box->addStretch(1);
}

bool IBadNetworkView::eventFilter(QObject *watched, QEvent *event)
{
    // A tap counts on release inside the button, so dragging off before letting go cancels it.
    if (watched == _retry && event->type() == QEvent::MouseButtonRelease && _retry->isEnabled()) {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && _retry->rect().contains(e->position().toPoint()) && _onRetry) {
            const auto onRetry = _onRetry; // the retry may rebuild and delete this view
            // Queued, so the callback runs after the button has finished with this release. If the
            // view is deleted before that, Qt drops the pending call.
            QMetaObject::invokeMethod(this, [onRetry] { onRetry(); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}
